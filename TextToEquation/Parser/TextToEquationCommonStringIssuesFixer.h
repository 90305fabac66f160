#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Shared/Log.h"

#include <memory>
#include <string>
#include <string_view>

namespace Abacor {

// Mends what the splitter cannot: "per cent" (which it would keep as two words) becomes
// "percent", in any case ("Per cent" too), and a compound number word written with a hyphen ("twenty-five",
// "Ninety-Nine") is written with a space, so it reads as "twenty five" does.
class ABACOR_EXPORT TextToEquationCommonStringIssuesFixer {
public:
    explicit TextToEquationCommonStringIssuesFixer(std::shared_ptr<Log> logger = nullptr);

    // Cannot fail: a text with nothing to mend comes back as it is.
    std::string fix(std::string_view string) const;

    const std::shared_ptr<Log>& logger() const { return m_logger; }

private:
    std::shared_ptr<Log> m_logger;
};

} // namespace Abacor
