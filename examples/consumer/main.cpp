// Calculates through the installed framework, reads its string tables and the core logic's, makes
// classes by run-time name, measures a text and draws an image. Prints what it finds; exits non-zero
// at the first surprise.
#include "Abacor/AbacorVersion.h"
#include "Abacor/Resources/FrameworkBundle.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Text/Font.h"
#include "QVFrameworkCoreLogic/Localization/Localization.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int failures = 0;

void expect(bool condition, const std::string& what)
{
    std::cout << (condition ? "ok: " : "FAILED: ") << what << '\n';
    if (!condition)
        ++failures;
}

} // namespace

int main()
{
    std::cout << "Abacor " << Abacor::frameworkVersion() << '\n';

    auto engine = Abacor::QVAbacor::create();
    for (auto key : { Abacor::QVCalculatorOperatorTypeDigitTwo, Abacor::QVCalculatorOperatorTypeAddition,
             Abacor::QVCalculatorOperatorTypeDigitThree })
        engine->performOperatorType(key, 9);
    engine->resultPressed();
    auto result = engine->result();
    expect(result && result->number().description() == "5", "2 + 3 = 5");

    // The framework's own tables, found beside the installed library (a missing table would answer
    // the default given here).
    auto bundle = Foundation::Bundle::forIdentifier(Abacor::kFrameworkBundleIdentifier);
    std::cout << "framework resources: " << bundle->resourcePath().string() << '\n';
    expect(bundle->localizedString("calculationErrorResult", "missing", "textHelper") == "Error",
        "the framework's error text comes from its installed table");

    // The core logic's tables, in German.
    Foundation::Locale::setCurrent(Foundation::Locale("de_DE"));
    expect(QVFrameworkCoreLogic::Localization::ButtonTitles::cancel() == "Abbrechen",
        "the core logic's button titles come from its installed German table");

    // Text and drawing go through the drawing library, loaded from beside the installed libraries.
    expect(UIKit::Font::systemFont(17)->lineHeight() > 0,
        "text is measured through the installed drawing library");
    auto context = UIKit::ImageContext::create({ 4, 4 }, 2, true);
    auto image = context ? context->makeImage() : nullptr;
    expect(image && image->cgImage()->width == 8, "an image is drawn through the installed drawing library");

    for (const char* name : { "QVAbacor", "QVDispatchTools", "QVCancelledFlag" }) {
        auto runtimeClass = Foundation::classFromString(name);
        expect(runtimeClass && runtimeClass->createInstance(), std::string("run-time name ") + name);
    }
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
