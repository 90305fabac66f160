/*
 * Serves the translated interface texts through one path: each getter passes its key, English
 * default and translator comment to the helper of its class, the helper adds the class's table
 * name, and text() does the lookup in the module's bundle. The keys are the contract with the
 * string tables: after a key is changed here alone, existing translations no longer match and the
 * default appears. timeIntervalWithAgo goes one step further and fills the text it looked up
 * through localizedFormat.
 */
#include "QVFrameworkCoreLogic/Localization/Localization.h"

#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Localization/LocalizedFormat.h"
#include "QVFrameworkCoreLogic/Localization/ModuleBundle.h"

namespace QVFrameworkCoreLogic {

namespace {

// Nothing reads these three objects; constructing them during static initialisation is what
// registers the names. The names are plain strings apart from the C++ class names, so renaming a
// class must leave them as they are.
const Foundation::RuntimeClassRegistration s_buttonTitlesClass(
    "LocalizationButtonTitles", [] { return Localization::ButtonTitles::create(); });
const Foundation::RuntimeClassRegistration s_dateAndTimeClass(
    "LocalizationDateAndTime", [] { return Localization::DateAndTime::create(); });
const Foundation::RuntimeClassRegistration s_generalClass(
    "LocalizationGeneral", [] { return Localization::General::create(); });

// The comment is for translators; it is passed along as the platform's lookup takes it.
std::string text(
    std::string_view table, std::string_view key, std::string_view value, std::string_view comment)
{
    // The key comes before the table here, the reverse of this function's own parameters. All four
    // parameters are string views, so the compiler does not notice a caller that swaps two of
    // them. The pointer from moduleBundle() is a temporary that lives to the end of the statement,
    // which keeps the bundle alive during the lookup.
    return Foundation::localizedString(key, table, *moduleBundle(), value, comment);
}

// Every title but back() relies on the default comment.
std::string buttonTitle(
    std::string_view key, std::string_view value, std::string_view comment = "Button title")
{
    return text(Localization::ButtonTitles::table, key, value, comment);
}

// There is no default comment, because a word such as "m" or "ago" cannot be translated without
// knowing where it is used.
std::string dateAndTime(std::string_view key, std::string_view value, std::string_view comment)
{
    return text(Localization::DateAndTime::table, key, value, comment);
}

std::string general(std::string_view key, std::string_view value, std::string_view comment)
{
    return text(Localization::General::table, key, value, comment);
}

} // namespace

// Button titles

std::shared_ptr<Localization::ButtonTitles> Localization::ButtonTitles::create()
{
    // The constructor is private, so std::make_shared could not reach it; the same holds for the
    // other two create methods.
    return std::shared_ptr<ButtonTitles>(new ButtonTitles);
}

std::string Localization::ButtonTitles::settings()
{
    return buttonTitle("Settings", "Settings");
}
std::string Localization::ButtonTitles::ok()
{
    return buttonTitle("OK", "OK");
}
std::string Localization::ButtonTitles::back()
{
    return buttonTitle("Back", "Back", "Button title for back buttons.");
}
std::string Localization::ButtonTitles::cancel()
{
    return buttonTitle("Cancel", "Cancel");
}
std::string Localization::ButtonTitles::yes()
{
    return buttonTitle("Yes", "Yes");
}
std::string Localization::ButtonTitles::later()
{
    return buttonTitle("Later", "Later");
}
std::string Localization::ButtonTitles::get()
{
    return buttonTitle("Get", "Get");
}
std::string Localization::ButtonTitles::open()
{
    return buttonTitle("Open", "Open");
}
std::string Localization::ButtonTitles::close()
{
    return buttonTitle("Close", "Close");
}
std::string Localization::ButtonTitles::edit()
{
    return buttonTitle("Edit", "Edit");
}
std::string Localization::ButtonTitles::done()
{
    return buttonTitle("Done", "Done");
}
// The underscore is there because delete is a C++ keyword; the table key is plain "Delete".
std::string Localization::ButtonTitles::delete_()
{
    return buttonTitle("Delete", "Delete");
}
std::string Localization::ButtonTitles::deleteAll()
{
    // The key has no space but the default does, so the two are not interchangeable as they are
    // for the other titles.
    return buttonTitle("DeleteAll", "Delete All");
}
std::string Localization::ButtonTitles::share()
{
    return buttonTitle("Share", "Share");
}

// Date and time

std::shared_ptr<Localization::DateAndTime> Localization::DateAndTime::create()
{
    return std::shared_ptr<DateAndTime>(new DateAndTime);
}

std::string Localization::DateAndTime::abbreviatedYears()
{
    return dateAndTime("Global Years Short", "y", "Abbreviation for years. Example: 'y'");
}
// Returns the bare word without a number. No count is passed in, so the caller picks between this
// and year(), and the same goes for the other units that have a plural.
std::string Localization::DateAndTime::years()
{
    return dateAndTime(
        "Global Years", "years", "Used when time interval contains >= 2 years. Example: '5 years'");
}
std::string Localization::DateAndTime::year()
{
    return dateAndTime(
        "Global Year", "year", "Used when time interval contains exactly 1 year. Example: '1 year'");
}
std::string Localization::DateAndTime::abbreviatedMonths()
{
    return dateAndTime("Global Months Short", "m", "Abbreviation for months. Example: 'm'");
}
std::string Localization::DateAndTime::months()
{
    return dateAndTime(
        "Global Months", "months", "Used when time interval contains >= 2 months. Example: '7 months'");
}
std::string Localization::DateAndTime::month()
{
    return dateAndTime(
        "Global Month", "month", "Used when time interval contains exactly 1 month. Example: '1 month'");
}
std::string Localization::DateAndTime::week()
{
    return dateAndTime(
        "Global Week", "week", "Used when time interval contains exactly 1 week. Example: '1 week'");
}
std::string Localization::DateAndTime::abbreviatedDays()
{
    return dateAndTime("Global Days Short", "d", "Abbreviation for days. Example: 'd'");
}
std::string Localization::DateAndTime::days()
{
    return dateAndTime(
        "Global Days", "days", "Used when time interval contains >= 2 days. Example: '7 days'");
}
std::string Localization::DateAndTime::day()
{
    return dateAndTime(
        "Global Day", "day", "Used when time interval contains exactly 1 day. Example: '1 day'");
}
std::string Localization::DateAndTime::abbreviatedHours()
{
    return dateAndTime("Global Hours Short", "h", "Abbreviation for hours. Example: 'h'");
}
std::string Localization::DateAndTime::hours()
{
    return dateAndTime(
        "Global Hours", "hours", "Used when time interval contains >= 2 hours. Example: '3 hours'");
}
std::string Localization::DateAndTime::hour()
{
    return dateAndTime(
        "Global Hour", "hour", "Used when time interval contains exactly 1 hour. Example: '1 hour'");
}
std::string Localization::DateAndTime::abbreviatedMinutes()
{
    // The default is "min" because "m" is already the default for months, and an interval using
    // both would be ambiguous.
    return dateAndTime("Global Minutes Short", "min", "Abbreviation for minutes. Example: 'm'");
}
std::string Localization::DateAndTime::minutes()
{
    return dateAndTime(
        "Global Minutes", "minutes", "Used when time interval contains >= 2 minutes. Example: '13 minutes'");
}
std::string Localization::DateAndTime::minute()
{
    return dateAndTime(
        "Global Minute", "minute", "Used when time interval contains exactly 1 minute. Example: '1 minute'");
}
std::string Localization::DateAndTime::abbreviatedSeconds()
{
    return dateAndTime("Global Seconds Short", "s", "Abbreviation for seconds. Example: 's'");
}
std::string Localization::DateAndTime::seconds()
{
    return dateAndTime(
        "Global Seconds", "seconds", "Used when time interval contains >= 2 seconds. Example: '42 seconds'");
}
std::string Localization::DateAndTime::second()
{
    return dateAndTime(
        "Global Second", "second", "Used when time interval contains exactly 1 second. Example: '1 second'");
}
// The underscore is needed because "and" is an alternative spelling of the && operator in C++.
std::string Localization::DateAndTime::and_()
{
    return dateAndTime("Global And", "and",
        "Used when appending the last item of an interval string, for example: '3 hours, 2 minutes "
        "and 1 second'");
}
// Only the word itself, for callers that place it themselves. A language that puts it before the
// interval is better served by timeIntervalWithAgo, where the translation decides the position.
std::string Localization::DateAndTime::ago()
{
    return dateAndTime(
        "Global Ago", "ago", "Used when the time interval refers to the past, for example: '3 hours ago'");
}

std::string Localization::DateAndTime::timeIntervalWithAgo(std::string_view formattedTimeInterval)
{
    // The whole phrase is looked up, so a translation may move the interval: "il y a %1$@" puts it
    // last. The "%1$@" must survive translation, or the interval is missing from the result.
    std::string format = dateAndTime("Global TimeInterval Ago", "%1$@ ago",
        "To format a time interval in the past it is sometimes preferable to postfix it with ' ago'. "
        "For example '53 hours ago'. %1$@ will\nbe the value of the formatted time interval.");
    // With the default format and "2 days", the directive at the start is replaced by the argument
    // and " ago" is copied after it, giving "2 days ago". The interval is inserted as it stands,
    // so a "%" inside it is not interpreted.
    return localizedFormat(format, formattedTimeInterval);
}

// General

std::shared_ptr<Localization::General> Localization::General::create()
{
    return std::shared_ptr<General>(new General);
}

std::string Localization::General::successTitle()
{
    // The empty comment gives translators no hint; it has no influence on the key or the default.
    return general("title.success", "Success", {});
}
std::string Localization::General::failedTitle()
{
    return general("title.failed", "Failed", "Title shown when an action failed to perform");
}
std::string Localization::General::areYouSureMessage()
{
    return general("message.areYouSure", "Are you sure?",
        "Message asking the user if he/she is sure about a certain action");
}

} // namespace QVFrameworkCoreLogic
