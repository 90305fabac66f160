#pragma once

// The framework's copies of the safe-access, string, data and date extensions of Foundation types.
// They keep no state, so the framework uses the shared ones under its own namespace: the same code,
// nothing compiled twice.

#include "QVFrameworkCoreLogic/Dates/DateClassExtensions.h"
#include "QVFrameworkCoreLogic/Dates/DateExtensions.h"
#include "QVFrameworkCoreLogic/Dates/DateParser.h"
#include "QVFrameworkCoreLogic/Dates/DateParserFormat.h"
#include "QVFrameworkCoreLogic/Dates/DateTools.h"
#include "QVFrameworkCoreLogic/Dates/LegacyTimeInterval.h"
#include "QVFrameworkCoreLogic/Extensions/CollectionExtensions.h"
#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"
#include "QVFrameworkCoreLogic/Extensions/DictionaryExtensions.h"
#include "QVFrameworkCoreLogic/Extensions/LegacyAES256.h"
#include "QVFrameworkCoreLogic/Extensions/SafeCollectionAccess.h"
#include "QVFrameworkCoreLogic/Extensions/StringExtensions.h"

namespace Abacor {

// Safe collection access, arrays, ordered sets and sets.
using QVFrameworkCoreLogic::addObject;
using QVFrameworkCoreLogic::insertObject;
using QVFrameworkCoreLogic::insertObjectAfter;
using QVFrameworkCoreLogic::insertObjectBefore;
using QVFrameworkCoreLogic::isNotEmpty;
using QVFrameworkCoreLogic::objectAtIndex;
using QVFrameworkCoreLogic::qvAdd;
using QVFrameworkCoreLogic::qvInsert;
using QVFrameworkCoreLogic::qvInsertAfter;
using QVFrameworkCoreLogic::qvInsertBefore;
using QVFrameworkCoreLogic::qvObject;
using QVFrameworkCoreLogic::qvRemoveObject;
using QVFrameworkCoreLogic::removeObject;
using QVFrameworkCoreLogic::safe;

// Dictionaries.
using QVFrameworkCoreLogic::httpQueryArgumentsString;
using QVFrameworkCoreLogic::objectForKey;
using QVFrameworkCoreLogic::setObjectFor;

// Strings (the range types of bounds() stay QVFrameworkCoreLogic::Range and ClosedRange).
using QVFrameworkCoreLogic::bounds;
using QVFrameworkCoreLogic::doesString;
using QVFrameworkCoreLogic::isEmpty;
using QVFrameworkCoreLogic::isValidHexString;
using QVFrameworkCoreLogic::queryParameters;
using QVFrameworkCoreLogic::qvLocalizedCapitalized;
using QVFrameworkCoreLogic::qvLocalizedLowercase;
using QVFrameworkCoreLogic::qvLocalizedUppercase;
using QVFrameworkCoreLogic::qvMutableObjectFromJSONString;
using QVFrameworkCoreLogic::qvObjectFromJSONString;
using QVFrameworkCoreLogic::qvString;
using QVFrameworkCoreLogic::qvStringByCapitalizingFirstLetter;
using QVFrameworkCoreLogic::randomString;
using QVFrameworkCoreLogic::urlEncode;
using QVFrameworkCoreLogic::urlEncodeQueryParameter;

// Bytes.
using QVFrameworkCoreLogic::hashSha1;
using QVFrameworkCoreLogic::hexadecimalString;
using QVFrameworkCoreLogic::qvData;
using QVFrameworkCoreLogic::qvMutableObjectFromJSONData;
using QVFrameworkCoreLogic::qvObjectFromJSONData;

// Dates.
using QVFrameworkCoreLogic::addDays;
using QVFrameworkCoreLogic::addHours;
using QVFrameworkCoreLogic::addingDays;
using QVFrameworkCoreLogic::addingHours;
using QVFrameworkCoreLogic::addingMinutes;
using QVFrameworkCoreLogic::addingMonths;
using QVFrameworkCoreLogic::addingSeconds;
using QVFrameworkCoreLogic::addingWeeks;
using QVFrameworkCoreLogic::addingYears;
using QVFrameworkCoreLogic::addMinutes;
using QVFrameworkCoreLogic::addMonths;
using QVFrameworkCoreLogic::addSeconds;
using QVFrameworkCoreLogic::addWeeks;
using QVFrameworkCoreLogic::addYears;
using QVFrameworkCoreLogic::atSameDateAndHour;
using QVFrameworkCoreLogic::atSameDateHourAndMinute;
using QVFrameworkCoreLogic::components;
using QVFrameworkCoreLogic::datebyAddingDays;
using QVFrameworkCoreLogic::DateParser;
using QVFrameworkCoreLogic::DateParserFormat;
using QVFrameworkCoreLogic::dateParserFormatFromRaw;
using QVFrameworkCoreLogic::DateTools;
using QVFrameworkCoreLogic::DateValueComponents;
using QVFrameworkCoreLogic::dateWithHttpDateString;
using QVFrameworkCoreLogic::dateWithYear;
using QVFrameworkCoreLogic::dayOfMonth;
using QVFrameworkCoreLogic::dayOfWeek;
using QVFrameworkCoreLogic::getCalendarTimeUnit;
using QVFrameworkCoreLogic::getCalendarTimeUnitWith;
using QVFrameworkCoreLogic::hour;
using QVFrameworkCoreLogic::inSameYear;
using QVFrameworkCoreLogic::inSameYearAndMonth;
using QVFrameworkCoreLogic::isEarlierThan;
using QVFrameworkCoreLogic::isLaterThan;
using QVFrameworkCoreLogic::isTimeEarlier;
using QVFrameworkCoreLogic::isTimeEqual;
using QVFrameworkCoreLogic::isTimeLater;
using QVFrameworkCoreLogic::LegacyTimeInterval;
using QVFrameworkCoreLogic::minute;
using QVFrameworkCoreLogic::month;
using QVFrameworkCoreLogic::onSameDay;
using QVFrameworkCoreLogic::OptionalTimeZone;
using QVFrameworkCoreLogic::parseFormat;
using QVFrameworkCoreLogic::qvDateByAddingDays;
using QVFrameworkCoreLogic::qvDateOnSameDay;
using QVFrameworkCoreLogic::qvGetDayOfMonth;
using QVFrameworkCoreLogic::qvGetDayOfWeek;
using QVFrameworkCoreLogic::qvGetHour;
using QVFrameworkCoreLogic::qvGetMinute;
using QVFrameworkCoreLogic::qvGetSecond;
using QVFrameworkCoreLogic::rawValue;
using QVFrameworkCoreLogic::roundDownToMidnight;
using QVFrameworkCoreLogic::roundDownToWholeHour;
using QVFrameworkCoreLogic::roundDownToWholeMinute;
using QVFrameworkCoreLogic::roundingDownToMidnight;
using QVFrameworkCoreLogic::roundingDownToWholeHour;
using QVFrameworkCoreLogic::roundingDownToWholeMinute;
using QVFrameworkCoreLogic::roundingUpToNextMidnight;
using QVFrameworkCoreLogic::roundingUpToNextWholeHour;
using QVFrameworkCoreLogic::roundingUpToNextWholeMinute;
using QVFrameworkCoreLogic::roundUpToNextMidnight;
using QVFrameworkCoreLogic::roundUpToNextWholeHour;
using QVFrameworkCoreLogic::roundUpToNextWholeMinute;
using QVFrameworkCoreLogic::second;
using QVFrameworkCoreLogic::secondsSinceMidnight;
using QVFrameworkCoreLogic::weekOfYear;
using QVFrameworkCoreLogic::year;

} // namespace Abacor

namespace Abacor::Legacy {
using QVFrameworkCoreLogic::Legacy::aes256Decrypt;
using QVFrameworkCoreLogic::Legacy::aes256Encrypt;
} // namespace Abacor::Legacy
