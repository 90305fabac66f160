// What a sentence costs: a corpus of generated English sentences (4 to 12 words, number words and
// numerals mixed, "what is" and "by" among them) parsed by one TextToEquationParser and replayed
// into a real engine, then "=" pressed, as a host does with a dictated question. Measured warm
// (the parser keeps what each word reads as, as it does across a session) and cold (a new parser
// for one pass over the corpus: the ICU readers built and every reading done afresh).
//
// The engine has a delegate that draws the value and the equation text after every key, as a host
// does. A cold first call is measured in a fresh process: this program started again with
// --first-sentence builds a parser and reads one sentence, and reports the CPU time of each; the
// sentence's keys go to an engine that has not drawn a text yet, so its first texts are in it too.
// With --tokens-only the child times the reader alone (the sentence's tokens, no keys). The same
// is done for every sentence of the text reader's tests, each in its own fresh processes, and
// with --warm-texts after another engine drew its texts (the text helper's first formatters).
//
// In the same run, `qalc` evaluates the same expressions in numeral form from a file, all in one
// process, as the peer. qalc's wall time is mostly idle (it waits between lines), so the two are
// compared on CPU time, qalc's start-up taken off by paired medians (a run with an empty file next
// to each run with the expressions). The summary at the end gives the ratio.
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorDelegate.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "TextToEquation/Parser/TextToEquationParser.h"
#include "bench/ChildProcess.h"
#include "bench/Smoke.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Abacor;

struct Sentence {
    std::string text; // "what is two hundred times 4"
    std::string numerals; // "200 * 4"
};

const char* const units[]
    = { "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
          "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen" };
const char* const tens[]
    = { "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety" };

// An operand as words and as a numeral: a numeral, a small number word, tens and units, or a
// number with a scale word ("two hundred", "3 thousand").
std::pair<std::vector<std::string>, long> operand(std::mt19937& random)
{
    std::uniform_int_distribution<int> form(0, 5), small(1, 19), digit(1, 9), numeral(1, 999);
    switch (form(random)) {
    case 0:
    case 1: {
        long value = numeral(random);
        return { { std::to_string(value) }, value };
    }
    case 2: {
        int value = small(random);
        return { { units[value] }, value };
    }
    case 3: {
        int ten = 2 + digit(random) % 8, unit = digit(random);
        return { { tens[ten], units[unit] }, ten * 10 + unit };
    }
    case 4: {
        int value = digit(random);
        return { { units[value], "hundred" }, value * 100L };
    }
    default: {
        int value = small(random);
        bool inWords = random() % 2 == 0;
        return { { inWords ? units[value] : std::to_string(value), "thousand" }, value * 1000L };
    }
    }
}

std::vector<Sentence> corpus(std::size_t count)
{
    const struct {
        std::vector<std::string> words;
        const char* numeral;
    } operators[] = { { { "plus" }, "+" }, { { "minus" }, "-" }, { { "times" }, "*" }, { { "x" }, "*" },
        { { "divided", "by" }, "/" }, { { "+" }, "+" }, { { "multiplied", "by" }, "*" } };
    std::mt19937 random(18);
    std::vector<Sentence> sentences;
    while (sentences.size() < count) {
        std::vector<std::string> words;
        if (random() % 3 == 0)
            words = { "what", "is" };
        Sentence sentence;
        int operands = 2 + static_cast<int>(random() % 3);
        for (int index = 0; index < operands; ++index) {
            if (index > 0) {
                const auto& chosen = operators[random() % std::size(operators)];
                words.insert(words.end(), chosen.words.begin(), chosen.words.end());
                sentence.numerals += std::string(" ") + chosen.numeral + " ";
            }
            auto [spoken, value] = operand(random);
            words.insert(words.end(), spoken.begin(), spoken.end());
            sentence.numerals += std::to_string(value);
        }
        if (words.size() < 4 || words.size() > 12)
            continue;
        for (const auto& word : words)
            sentence.text += (sentence.text.empty() ? "" : " ") + word;
        sentences.push_back(std::move(sentence));
    }
    return sentences;
}

constexpr std::size_t sentenceCount = 3000;

const std::vector<Sentence>& sharedCorpus()
{
    static const auto all = corpus(sentenceCount);
    return all;
}

std::map<std::string, double>& summary()
{
    static std::map<std::string, double> values;
    return values;
}

double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Draws what a host draws after every key.
class TextDelegate final : public QVAbacorDelegate {
public:
    bool abacorCurrentValueHasChanged(QVAbacor&, const std::shared_ptr<Operand>& value, bool) override
    {
        m_value = QVCalculatorTextHelper::sharedInstance()->formatNumberInput(value.get(), 16);
        return true;
    }
    bool abacorCurrentEquationHasChanged(QVAbacor&, QVCalculatorEquation& equation) override
    {
        m_equation = equation.getStringRepresentation(true);
        return true;
    }

private:
    std::string m_value;
    std::string m_equation;
};

std::shared_ptr<QVAbacor> drawnEngine()
{
    static std::vector<std::shared_ptr<TextDelegate>> delegates;
    auto engine = QVAbacor::create();
    delegates.push_back(std::make_shared<TextDelegate>());
    engine->setDelegate(delegates.back());
    return engine;
}

void parseAndSolve(
    TextToEquationParser& parser, const std::shared_ptr<QVAbacor>& engine, const Sentence& sentence)
{
    auto result = parser.parse({ sentence.text, engine }, { .isFinalInput = true });
    engine->performOperatorType(
        QVCalculatorOperatorTypeResult, InputToEquationHelper::defaultMaxDigitsVisible);
    benchmark::DoNotOptimize(result.equation);
}

// Warm: one parser for the whole run, as a host keeps it.
void ParseSentence(benchmark::State& state)
{
    const Testing::ScopedLocale locale("en_US");
    const auto& all = sharedCorpus();
    TextToEquationParser parser;
    auto engine = drawnEngine();
    for (const auto& sentence : all)
        parseAndSolve(parser, engine, sentence); // every reading made once
    std::size_t next = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        parseAndSolve(parser, engine, all[next]);
        next = (next + 1) % all.size();
    }
    state.SetItemsProcessed(state.iterations());
    double start = cpuSeconds();
    for (const auto& sentence : all)
        parseAndSolve(parser, engine, sentence);
    summary()["warm"] = (cpuSeconds() - start) / static_cast<double>(all.size());
}

// Cold: a new parser (its readers built) and one pass over the corpus with nothing remembered.
void ParseCorpusCold(benchmark::State& state)
{
    const Testing::ScopedLocale locale("en_US");
    const auto& all = sharedCorpus();
    auto engine = drawnEngine();
    double total = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        double start = cpuSeconds();
        TextToEquationParser parser;
        for (const auto& sentence : all)
            parseAndSolve(parser, engine, sentence);
        total += cpuSeconds() - start;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
    summary()["cold"] = total / static_cast<double>(state.iterations()) / static_cast<double>(all.size());
}

// Building a parser alone: its splitter, tokenizer, sanitizer, merger and ICU readers.
void BuildParser(benchmark::State& state)
{
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        TextToEquationParser parser;
        benchmark::DoNotOptimize(&parser);
    }
}

// Every sentence the text reader's tests give it (the stress texts of hundreds of words left out):
// a first call must be cheap whatever the sentence.
const std::vector<std::string>& testSentences()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> sentences {
            "",
            "   ",
            " (5+3)*2",
            " 1.5 million",
            " 10 Per cent",
            " 5 & 3",
            " 5 * 3",
            " 5+3=8",
            " 7 times 6",
            " hello there",
            " three point five plus one",
            " twenty five divided by 5 minus 1",
            " twenty-five plus five",
            " what is two hundred times 4",
            "$5 plus $3",
            "( minus 5 + 3)",
            "((2+3)*2)",
            "(1+2)(3+4)",
            "(5) ^ (2)",
            "(5+3)*2",
            "(5+3)-2",
            "(5+3)/2",
            "(5+3)2",
            "+ - × ÷",
            "+ - × ÷ % √",
            "++++----",
            "+-×÷%√=()^!*/",
            ",,,",
            "-",
            "-(3+2)",
            "-3",
            ".",
            "0 5",
            "1 plus 1",
            "1,000,000 minus 1",
            "1,000,000 plus 1",
            "1,2,3,4",
            "1.5 million",
            "1.5 million 2.5 thousand",
            "10 Per cent",
            "10 per cent",
            "10 percent",
            "10%+5",
            "2(3+4)",
            "2.5 5",
            "2.5 thousand 300",
            "3 thousand",
            "5 & 3",
            "5 * 3",
            "5 ** 2",
            "5 + -3",
            "5 , 3",
            "5 -0",
            "5 -3",
            "5 // 2",
            "5 3",
            "5 ^ 2",
            "5 apples 3",
            "5 divided by 0 plus 1",
            "5 minus 3",
            "5 minus twenty five",
            "5 plus",
            "5 plus percent 3",
            "5 plus times 3",
            "5 point 25 plus 1",
            "5 square",
            "5 times minus (3)",
            "5 times minus 3",
            "5 ✖️ 3 ➖ 2 ➗ 4",
            "5&3",
            "5*3",
            "5+3=",
            "5+3=8",
            "5--3",
            "5-3",
            "5..3",
            "6/3",
            "7 plus 1 2",
            "7 times 6",
            "9 squared",
            "=5+3",
            "NaN",
            "Ninety-Nine minus 9",
            "Per cent",
            "Zwei plus ٣ τρία 五 times ثلاثة",
            "five million two",
            "five plus 3 percent",
            "five plus three equals eight",
            "hello there",
            "hundred",
            "hundred thousand",
            "hundred thousand million billion trillion",
            "minus -3",
            "minus 2.5 times 4",
            "minus 5",
            "minus 5 3",
            "minus five hundred",
            "minus minus 3",
            "minus three point five times 2",
            "minus twenty five",
            "nine hundred ninety nine trillion nine hundred ninety nine billion",
            "ninety nine",
            "nothing here",
            "one point five million",
            "one two three",
            "plus",
            "plus 5",
            "point",
            "point five million",
            "root 9",
            "square root 9",
            "square square root root minus minus percent",
            "three point five plus one",
            "three point one four",
            "twenty 5",
            "twenty five",
            "twenty five divided by 5",
            "twenty five plus five",
            "twenty five point five",
            "twenty five thousand",
            "twenty-fifth",
            "twenty-five plus five",
            "two hundred",
            "two hundred plus %%",
            "two hundred point five",
            "two hundred times 4",
            "two hundred twenty five",
            "what is 5?",
            "what is 7 divided by 2",
            "what is two hundred times 4",
            "٣ plus ٤",
            "−−−5",
            "🙂 plus 🙃 ✖️ 👍🏽 5 ✖️ 3 🎉",
            "\xFF\xFE",
        };
        sentences.push_back(std::string("\0\x01\xFF\xFE\xC3\x28\xE2\x82", 8));
        return sentences;
    }();
    return all;
}

// The child's side of the first-call benchmarks: the CPU time of building a parser, then of its
// first sentence, then of a second one. The sentence is the test sentence of the given index, or
// with -1 the one FIRST_SENTENCE names (to tell what a first call spends its time on).
// With `warmTexts` another engine has drawn its texts before (so that the call's own part shows).
int firstSentenceInThisProcess(int index, bool tokensOnly, bool warmTexts)
{
    const Testing::ScopedLocale locale("en_US");
    auto engine = drawnEngine();
    if (warmTexts) {
        auto warm = drawnEngine();
        for (auto key : { QVCalculatorOperatorTypeDigitOne, QVCalculatorOperatorTypeAddition,
                 QVCalculatorOperatorTypeDigitTwo, QVCalculatorOperatorTypeResult })
            warm->performOperatorType(key, InputToEquationHelper::defaultMaxDigitsVisible);
    }
    const char* given = std::getenv("FIRST_SENTENCE");
    Sentence sentence { given ? given : "what is two hundred twenty three times four", "223 * 4" };
    if (index >= 0 && static_cast<std::size_t>(index) < testSentences().size())
        sentence.text = testSentences()[static_cast<std::size_t>(index)];
    double start = cpuSeconds();
    TextToEquationParser parser;
    double built = cpuSeconds();
    if (tokensOnly)
        benchmark::DoNotOptimize(parser.tokens(sentence.text));
    else
        parseAndSolve(parser, engine, sentence);
    double first = cpuSeconds();
    if (tokensOnly)
        benchmark::DoNotOptimize(parser.tokens("forty five plus seven"));
    else
        parseAndSolve(parser, engine, { "forty five plus seven", "45 + 7" });
    double second = cpuSeconds();
    std::printf("%.9f %.9f %.9f\n", built - start, first - built, second - first);
    return 0;
}

std::string s_program;

struct FirstCall {
    double build = 0, first = 0, second = 0;
};

// One cold first call in a fresh process.
std::optional<FirstCall> runFirstCall(int index, bool tokensOnly, bool warmTexts = false)
{
    std::vector<std::string> arguments { s_program, "--first-sentence", std::to_string(index) };
    if (tokensOnly)
        arguments.push_back("--tokens-only");
    if (warmTexts)
        arguments.push_back("--warm-texts");
    auto times = BenchSupport::runChild(arguments, "/dev/null");
    FirstCall call;
    if (std::sscanf(times.output.c_str(), "%lf %lf %lf", &call.build, &call.first, &call.second) != 3)
        return std::nullopt;
    return call;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A cold first call: a fresh process for each run, with FIRST_SENTENCE or the default sentence.
// state.range(0): 1 for the reader alone (tokens), 0 for the whole call with the engine's keys.
void FirstSentence(benchmark::State& state)
{
    std::vector<double> builds, firsts, seconds;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto call = runFirstCall(-1, state.range(0) == 1);
        if (!call) {
            state.SkipWithError("the child gave no times");
            return;
        }
        state.SetIterationTime(call->first);
        builds.push_back(call->build);
        firsts.push_back(call->first);
        seconds.push_back(call->second);
    }
    state.counters["build_parser_ms"] = median(builds) * 1e3;
    state.counters["first_sentence_ms"] = median(firsts) * 1e3;
    state.counters["second_sentence_ms"] = median(seconds) * 1e3;
}

// The cold first call of every test sentence, each in five fresh processes: building the parser
// and reading the sentence, as a host's first sentence costs. Per sentence both the median and the
// least of the five are kept (other processes on the machine only ever add CPU time, through
// caches and frequency); the counters give the median and the largest of each over the sentences,
// and the slowest sentences are printed.
// state.range(0): 1 for the reader alone (tokens), 0 for the whole call with the engine's keys,
// 2 for the whole call after another engine of the process drew its texts (the first display
// texts build the text helper's formatters, whatever the first key comes from).
void FirstCallOfEveryTestSentence(benchmark::State& state)
{
    bool tokensOnly = state.range(0) == 1;
    bool warmTexts = state.range(0) == 2;
    const auto& sentences = testSentences();
    const std::size_t sentenceCount = BenchSupport::fullOrSmoke<std::size_t>(sentences.size(), 2);
    const int runsPerSentence = BenchSupport::fullOrSmoke(5, 1);
    std::vector<double> totals, leasts, builds, firsts;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        totals.clear();
        leasts.clear();
        builds.clear();
        firsts.clear();
        for (std::size_t index = 0; index < sentenceCount; ++index) {
            std::vector<double> sentenceTotals, sentenceBuilds, sentenceFirsts;
            for (int run = 0; run < runsPerSentence; ++run) {
                auto call = runFirstCall(static_cast<int>(index), tokensOnly, warmTexts);
                if (!call) {
                    state.SkipWithError("the child gave no times");
                    return;
                }
                sentenceTotals.push_back(call->build + call->first);
                sentenceBuilds.push_back(call->build);
                sentenceFirsts.push_back(call->first);
            }
            totals.push_back(median(sentenceTotals));
            leasts.push_back(*std::min_element(sentenceTotals.begin(), sentenceTotals.end()));
            builds.push_back(median(sentenceBuilds));
            firsts.push_back(median(sentenceFirsts));
        }
        state.SetIterationTime(median(totals));
    }
    auto largest
        = [](const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); };
    state.counters["sentences"] = static_cast<double>(sentenceCount);
    state.counters["median_ms"] = median(totals) * 1e3;
    state.counters["max_ms"] = largest(totals) * 1e3;
    state.counters["least_median_ms"] = median(leasts) * 1e3;
    state.counters["least_max_ms"] = largest(leasts) * 1e3;
    state.counters["build_median_ms"] = median(builds) * 1e3;
    state.counters["first_median_ms"] = median(firsts) * 1e3;
    const char* kind = tokensOnly ? "reader alone"
        : warmTexts               ? "whole call, texts drawn before"
                                  : "whole call";
    std::vector<std::size_t> order(sentenceCount);
    std::iota(order.begin(), order.end(), 0);
    std::sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return leasts[a] > leasts[b]; });
    std::printf("%s, slowest first calls (least of five, median of five):\n", kind);
    for (std::size_t rank = 0; rank < std::min<std::size_t>(5, order.size()); ++rank)
        std::printf("  %.3f ms, %.3f ms CPU for \"%s\"\n", leasts[order[rank]] * 1e3,
            totals[order[rank]] * 1e3, sentences[order[rank]].c_str());
}

using BenchSupport::ChildTimes;
using BenchSupport::writeTemporary;

// qalc in terse mode over the given file, its settings kept in a scratch directory.
ChildTimes runQalc(const std::string& inputPath, const std::string& home)
{
    return BenchSupport::runChild({ "qalc", "-t", "-f", inputPath }, "/dev/null",
        { "HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_DATA_HOME=" + home, "XDG_CACHE_HOME=" + home,
            "PATH=/usr/bin:/bin", "LANG=C.UTF-8" });
}

// qalc waits about 20 ms between lines: a sample of the corpus keeps the run short.
const std::size_t qalcExpressions = BenchSupport::fullOrSmoke<std::size_t>(400, 4);

void QalcExpression(benchmark::State& state)
{
    std::string input;
    const auto& all = sharedCorpus();
    for (std::size_t index = 0; index < qalcExpressions; ++index)
        input += all[index].numerals + "\n";
    auto full = writeTemporary(input);
    auto empty = writeTemporary("");
    Testing::TemporaryDirectory homeFolder { "abacor-qalc-home" };
    std::string home = homeFolder.path().string();
    if (full.empty() || empty.empty()) {
        state.SkipWithError("no temporary file");
        return;
    }
    auto run = [&](const std::string& path) { return runQalc(path, home); };
    double cpu = 0, wall = 0;
    std::size_t lines = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        // qalc's runs are long (it waits between lines): three pairs give the medians.
        auto cost = BenchSupport::pairedMedianCost(run, full, empty, BenchSupport::fullOrSmoke(3, 1));
        lines = static_cast<std::size_t>(std::count(cost.output.begin(), cost.output.end(), '\n'));
        double perExpression = cost.cpu / static_cast<double>(qalcExpressions);
        state.SetIterationTime(perExpression);
        cpu += perExpression;
        wall += cost.wall / static_cast<double>(qalcExpressions);
    }
    std::remove(full.c_str());
    std::remove(empty.c_str());
    if (lines < qalcExpressions) {
        state.SkipWithError("qalc did not answer every expression (is qalc installed?)");
        return;
    }
    auto runs = static_cast<double>(state.iterations());
    state.counters["cpu_per_expression_us"] = cpu / runs * 1e6;
    state.counters["wall_per_expression_us"] = wall / runs * 1e6;
    summary()["qalc cpu"] = cpu / runs;
    summary()["qalc wall"] = wall / runs;
}

BENCHMARK(ParseSentence)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseCorpusCold)->Iterations(BenchSupport::fullOrSmoke(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(BuildParser)->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstSentence)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(BenchSupport::fullOrSmoke(7, 1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FirstCallOfEveryTestSentence)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(QalcExpression)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "--first-sentence") {
        auto given = [&](std::string_view option) {
            return std::any_of(
                argv + 3, argv + argc, [&](const char* argument) { return argument == option; });
        };
        return firstSentenceInThisProcess(std::atoi(argv[2]), given("--tokens-only"), given("--warm-texts"));
    }
    s_program
        = argv[0][0] == '/' ? std::string(argv[0]) : (std::filesystem::current_path() / argv[0]).string();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& values = summary();
    if (values.count("warm"))
        std::printf("sentence parsed, replayed and solved: %.2f us CPU warm (%.0f sentences/s)",
            values["warm"] * 1e6, 1.0 / values["warm"]);
    if (values.count("cold"))
        std::printf(", %.2f us CPU cold (a new parser, one pass)", values["cold"] * 1e6);
    std::printf("\n");
    if (values.count("warm") && values.count("qalc cpu") && values["warm"] > 0)
        std::printf(
            "qalc: %.2f us CPU, %.0f us wall per expression (start-up excluded): the parser is %.1fx faster "
            "by CPU time warm, %.1fx cold\n",
            values["qalc cpu"] * 1e6, values["qalc wall"] * 1e6, values["qalc cpu"] / values["warm"],
            values.count("cold") ? values["qalc cpu"] / values["cold"] : 0.0);
    return 0;
}
