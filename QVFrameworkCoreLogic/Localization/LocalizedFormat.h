#pragma once

#include <string>
#include <string_view>

namespace QVFrameworkCoreLogic {

// Places one text into a translated format the way the platform's object directive would, without
// reading the translation as a printf format: "%1$@" and "%@" stand for the text (each time they
// occur) and "%%" for "%". Every other "%" (a stray "%d", "%2$@", a "%" at the end) is written as
// it stands, so a faulty translation shows its fault instead of reading memory that is not there.
std::string localizedFormat(std::string_view format, std::string_view argument);

} // namespace QVFrameworkCoreLogic
