#pragma once

#include "Platform/Foundation/Runtime/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace QVFrameworkCoreLogic {

// Ready-translated texts of the user interface: button titles, the words of time intervals, and a
// few general titles and messages. Each text is looked up on every read, in the user's language,
// in a string table of the module's bundle (moduleBundle()); a missing table or entry gives its
// English default. Nothing is cached, so a changed locale shows at the next read.
//
// Host code reaches the three text classes at run time as "LocalizationButtonTitles",
// "LocalizationDateAndTime" and "LocalizationGeneral". Instances carry nothing.
class Localization {
public:
    class ButtonTitles;
    class DateAndTime;
    class General;

    Localization() = delete;
};

// Table "localization.buttonTitles". The keys are the English titles, except deleteAll's
// "DeleteAll".
class Localization::ButtonTitles : public Foundation::Object {
public:
    static constexpr std::string_view table = "localization.buttonTitles";

    static std::shared_ptr<ButtonTitles> create();

    static std::string settings();
    static std::string ok();
    static std::string back();
    static std::string cancel();
    static std::string yes();
    static std::string later();
    static std::string get();
    static std::string open();
    static std::string close();
    static std::string edit();
    static std::string done();
    static std::string delete_();
    static std::string deleteAll();
    static std::string share();

private:
    ButtonTitles() = default;
};

// Table "localization.dateandtime": the words of written time intervals ("3 hours, 2 minutes and
// 1 second ago"). Weeks have a singular only; the minute abbreviation is "min", the others one
// letter.
class Localization::DateAndTime : public Foundation::Object {
public:
    static constexpr std::string_view table = "localization.dateandtime";

    static std::shared_ptr<DateAndTime> create();

    static std::string abbreviatedYears();
    static std::string years();
    static std::string year();
    static std::string abbreviatedMonths();
    static std::string months();
    static std::string month();
    static std::string week();
    static std::string abbreviatedDays();
    static std::string days();
    static std::string day();
    static std::string abbreviatedHours();
    static std::string hours();
    static std::string hour();
    static std::string abbreviatedMinutes();
    static std::string minutes();
    static std::string minute();
    static std::string abbreviatedSeconds();
    static std::string seconds();
    static std::string second();
    static std::string and_();
    static std::string ago();

    // An already formatted interval placed into the translated format of "Global TimeInterval
    // Ago" ("%1$@ ago" by default): "3 hours" gives "3 hours ago". The format's "%1$@" or "%@"
    // stands for the interval; nothing else in a translation is read as a directive.
    static std::string timeIntervalWithAgo(std::string_view formattedTimeInterval);

private:
    DateAndTime() = default;
};

// Table "localization.general".
class Localization::General : public Foundation::Object {
public:
    static constexpr std::string_view table = "localization.general";

    static std::shared_ptr<General> create();

    static std::string successTitle();
    static std::string failedTitle();
    static std::string areYouSureMessage();

private:
    General() = default;
};

} // namespace QVFrameworkCoreLogic
