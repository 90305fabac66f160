// What one key press costs the engine: random chains of n operands (1 to 99, joined by random
// + - x /, then "=", each chain after AC) at n = 10, 100 and 1000, pressed with no delegate, with a
// delegate that draws the current value's text, and with one that draws the value and the
// equation's text, as a host does after every key (and with a reachable watch that the synchronizer
// pushes the archived state to, coalesced per turn of the main queue and per push interval: the main
// queue turning once per chain, or once per key). A long sum typed as one line (1.6 KB and 16 KB, a
// key per character, both texts drawn) shows that a line costs time in proportion to its length.
//
// The archive of one push alone (the state with n operands typed), and its property-list tree.
//
// In the same run, 20-token expressions solved from their items and typed key by key with both
// texts, side by side with `bc -l` at scale 38 evaluating the same expressions: all of them fed to
// one bc process, its start-up (a run with an input that only sets the scale) taken off by paired
// medians. The summary at the end gives the ratios in CPU time. The same comparison in pairs
// (TypedAgainstBc): the expressions typed and bc's run over them, one right after the other, so that
// both meet the machine in the same phase of its load, and the ratio of every pair.
//
// Backspace from the end of a sum of n terms (10, 1,000, 10,000) with both texts drawn: what one
// backspace costs beside what stands before it.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Solver/InfixSolver.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorDelegate.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizer.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "bench/ChildProcess.h"
#include "bench/Smoke.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Abacor;
using Foundation::DecimalNumber;

constexpr std::int64_t displayDigits = 16;

// The host's side: the texts it draws after every key. `equationToo` false draws the current
// value only.
class TextDelegate final : public QVAbacorDelegate {
public:
    explicit TextDelegate(bool equationToo)
        : m_equationToo(equationToo)
    { }
    bool abacorCurrentValueHasChanged(QVAbacor&, const std::shared_ptr<Operand>& value, bool) override
    {
        m_value = QVCalculatorTextHelper::sharedInstance()->formatNumberInput(value.get(), displayDigits);
        return true;
    }
    bool abacorCurrentEquationHasChanged(QVAbacor&, QVCalculatorEquation& equation) override
    {
        if (m_equationToo)
            m_equation = equation.getStringRepresentation(true);
        return m_equationToo;
    }
    bool abacorEquationisFinished(QVAbacor&, QVCalculatorEquation& equation) override
    {
        if (m_equationToo)
            m_finished = equation.getStringRepresentation(true);
        return m_equationToo;
    }
    std::size_t shown() const { return m_value.size() + m_equation.size() + m_finished.size(); }

private:
    bool m_equationToo;
    std::string m_value;
    std::string m_equation;
    std::string m_finished;
};

// A paired watch that is always reachable: the engine's own synchronizer pushes the archived state
// to it over an in-process session pair, and the watch counts what it receives.
class WatchApp final : public WatchConnectivity::SessionDelegate {
public:
    void sessionDidReceiveMessage(WatchConnectivity::Session& session,
        const WatchConnectivity::Message& message, WatchConnectivity::ReplyHandler) override
    {
        sessionDidReceiveMessage(session, message);
    }
    void sessionDidReceiveMessage(
        WatchConnectivity::Session&, const WatchConnectivity::Message& message) override
    {
        auto entry = message.find(WatchStateSynchronizer::abacorStateKey);
        if (entry == message.end())
            return;
        if (const auto* data = entry->second.get<Foundation::Data>()) {
            m_bytes += data->size();
            ++m_pushes;
        }
    }
    std::size_t bytes() const { return m_bytes; }
    std::size_t pushes() const { return m_pushes; }

private:
    std::atomic<std::size_t> m_bytes { 0 };
    std::atomic<std::size_t> m_pushes { 0 };
};

struct PairedWatch {
    std::shared_ptr<WatchConnectivity::Session> phone = WatchConnectivity::Session::create("phone");
    std::shared_ptr<WatchConnectivity::Session> watch = WatchConnectivity::Session::create("watch");
    std::shared_ptr<WatchApp> app = std::make_shared<WatchApp>();
    std::shared_ptr<WatchStateSynchronizer> synchronizer = WatchStateSynchronizer::create(phone);
    PairedWatch()
    {
        WatchConnectivity::Session::pair(phone, watch);
        watch->setDelegate(app);
        watch->activate();
        phone->activate();
    }
};

// The item texts, and the locale the benchmarks measure in for the caller's scope.
[[nodiscard]] Testing::ScopedLocale setUpTexts()
{
    QVCalculatorTextHelper::installTextSource();
    return Testing::ScopedLocale("en_US");
}

void pressDigits(std::vector<QVCalculatorOperatorType>& keys, int value)
{
    for (char digit : std::to_string(value))
        keys.push_back(
            static_cast<QVCalculatorOperatorType>(QVCalculatorOperatorTypeDigitZero + (digit - '0')));
}

// One chain: AC, n operands from 1 to 99 joined by random + - x /, then "=".
std::vector<QVCalculatorOperatorType> chainKeys(std::int64_t operands, std::mt19937& random)
{
    static const QVCalculatorOperatorType operators[]
        = { QVCalculatorOperatorTypeAddition, QVCalculatorOperatorTypeSubtraction,
              QVCalculatorOperatorTypeMultiplication, QVCalculatorOperatorTypeDivision };
    std::uniform_int_distribution<int> operand(1, 99), pick(0, 3);
    std::vector<QVCalculatorOperatorType> keys { QVCalculatorOperatorTypeAllClear };
    for (std::int64_t index = 0; index < operands; ++index) {
        if (index > 0)
            keys.push_back(operators[pick(random)]);
        pressDigits(keys, operand(random));
    }
    keys.push_back(QVCalculatorOperatorTypeResult);
    return keys;
}

// The same chains for every variant of one n (seeded by n).
const std::vector<std::vector<QVCalculatorOperatorType>>& chains(std::int64_t operands)
{
    static std::map<std::int64_t, std::vector<std::vector<QVCalculatorOperatorType>>> byCount;
    auto& all = byCount[operands];
    if (all.empty()) {
        std::mt19937 random(static_cast<unsigned>(operands));
        for (int chain = 0; chain < 16; ++chain)
            all.push_back(chainKeys(operands, random));
    }
    return all;
}

enum Texts : std::int64_t { noDelegate = 0, valueText = 1, valueAndEquationText = 2 };
// With a reachable watch, the main queue turns once per chain (keys that arrive together, as a
// pasted or scripted line does) or once per key (a key typed at a time).
enum Watch : std::int64_t { noWatch = 0, watchTurnPerChain = 1, watchTurnPerKey = 2 };

// Random chains pressed one after the other; per_key is the time of one key with the texts the
// variant draws.
void KeyPress(benchmark::State& state)
{
    const auto locale = setUpTexts();
    const auto operands = state.range(0);
    const auto texts = state.range(1);
    const auto watch = state.range(2);
    auto paired = watch != noWatch ? std::make_unique<PairedWatch>() : nullptr;
    auto engine = paired ? QVAbacor::create(paired->synchronizer) : QVAbacor::create();
    std::shared_ptr<TextDelegate> delegate;
    if (texts != noDelegate) {
        delegate = std::make_shared<TextDelegate>(texts == valueAndEquationText);
        engine->setDelegate(delegate);
    }
    const auto& all = chains(operands);
    std::size_t next = 0;
    double presses = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        const auto& keys = all[next];
        next = (next + 1) % all.size();
        for (auto key : keys) {
            engine->performOperatorType(key, displayDigits);
            if (watch == watchTurnPerKey)
                Dispatch::MainLoop::runUntilIdle();
        }
        if (watch == watchTurnPerChain)
            Dispatch::MainLoop::runUntilIdle();
        presses += static_cast<double>(keys.size());
    }
    if (delegate)
        benchmark::DoNotOptimize(delegate->shown());
    state.counters["keys"] = presses / static_cast<double>(state.iterations());
    state.counters["per_key"]
        = benchmark::Counter(presses, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (paired) {
        paired->phone->drain();
        paired->watch->drain();
        state.counters["pushes_per_key"] = static_cast<double>(paired->app->pushes()) / presses;
        state.counters["archive_bytes"] = static_cast<double>(paired->app->bytes())
            / static_cast<double>(std::max<std::size_t>(paired->app->pushes(), 1));
    }
}

// A sum typed as one line of about `bytes` characters ("37+5+88+..."), each character a key, with
// both texts drawn after every key, then "=".
std::vector<QVCalculatorOperatorType> longLineKeys(std::int64_t bytes)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> operand(1, 99);
    std::vector<QVCalculatorOperatorType> keys { QVCalculatorOperatorTypeAllClear };
    while (static_cast<std::int64_t>(keys.size()) < bytes) {
        if (keys.size() > 1)
            keys.push_back(QVCalculatorOperatorTypeAddition);
        pressDigits(keys, operand(random));
    }
    keys.push_back(QVCalculatorOperatorTypeResult);
    return keys;
}

void LongLine(benchmark::State& state)
{
    const auto locale = setUpTexts();
    auto engine = QVAbacor::create();
    auto delegate = std::make_shared<TextDelegate>(true);
    engine->setDelegate(delegate);
    auto keys = longLineKeys(state.range(0));
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        for (auto key : keys)
            engine->performOperatorType(key, displayDigits);
    }
    benchmark::DoNotOptimize(delegate->shown());
    state.counters["keys"] = static_cast<double>(keys.size());
    state.counters["per_key"]
        = benchmark::Counter(static_cast<double>(keys.size()) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The last key alone: "=" at the end of a chain of n operands typed beforehand.
void ResultKey(benchmark::State& state)
{
    const auto locale = setUpTexts();
    auto engine = QVAbacor::create();
    auto delegate = std::make_shared<TextDelegate>(true);
    engine->setDelegate(delegate);
    auto keys = chains(state.range(0)).front();
    keys.pop_back();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        state.PauseTiming();
        for (auto key : keys)
            engine->performOperatorType(key, displayDigits);
        state.ResumeTiming();
        engine->performOperatorType(QVCalculatorOperatorTypeResult, displayDigits);
    }
    benchmark::DoNotOptimize(delegate->shown());
}

// A sum of `terms` terms typed as one line, the keys of each term apart (its operator, then its
// digits): AC comes first, no "=".
std::vector<std::vector<QVCalculatorOperatorType>> sumTermKeys(std::int64_t terms)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> operand(1, 99);
    std::vector<std::vector<QVCalculatorOperatorType>> all;
    for (std::int64_t term = 0; term < terms; ++term) {
        std::vector<QVCalculatorOperatorType> keys;
        if (term > 0)
            keys.push_back(QVCalculatorOperatorTypeAddition);
        pressDigits(keys, operand(random));
        all.push_back(std::move(keys));
    }
    return all;
}

// Backspace at the end of a sum of n terms, both texts drawn: the time of one backspace. The
// equation stays at about n terms: when the backspaces have taken the last terms (up to 50, half of
// them for a short sum), those are typed again, untimed; the text they leave is checked to be the
// one the shorter sum had when it was typed.
void BackspaceFromEnd(benchmark::State& state)
{
    const auto locale = setUpTexts();
    auto engine = QVAbacor::create();
    auto delegate = std::make_shared<TextDelegate>(true);
    engine->setDelegate(delegate);
    const auto terms = sumTermKeys(state.range(0));
    const std::size_t tail = std::min<std::size_t>(50, terms.size() / 2);
    auto type = [&](std::size_t from, std::size_t to) {
        for (std::size_t term = from; term < to; ++term) {
            for (auto key : terms[term])
                engine->performOperatorType(key, displayDigits);
        }
    };
    engine->performOperatorType(QVCalculatorOperatorTypeAllClear, displayDigits);
    type(0, terms.size() - tail);
    const std::string head = engine->engineState()->currentEquation()->getStringRepresentation(true);
    type(terms.size() - tail, terms.size());
    std::size_t tailKeys = 0;
    for (std::size_t term = terms.size() - tail; term < terms.size(); ++term)
        tailKeys += terms[term].size();
    std::size_t left = tailKeys;
    bool same = true;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        engine->performOperatorType(QVCalculatorOperatorTypeBackspace, displayDigits);
        if (--left == 0) {
            state.PauseTiming();
            same = same && engine->engineState()->currentEquation()->getStringRepresentation(true) == head;
            type(terms.size() - tail, terms.size());
            left = tailKeys;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(delegate->shown());
    if (!same)
        state.SkipWithError("the backspaces did not leave the shorter sum");
}

// What one push to the watch archives: the state with a chain of n operands typed (the equation
// still open), written as the keyed archive the watch reads ("bytes" is its size). The tree alone
// (the archiver's work before the property list is written out) is shown beside it.
std::shared_ptr<QVAbacorState> typedState(std::int64_t operands)
{
    auto engine = QVAbacor::create();
    auto keys = chains(operands).front();
    keys.pop_back();
    for (auto key : keys)
        engine->performOperatorType(key, displayDigits);
    return engine->engineState();
}

void ArchiveState(benchmark::State& state)
{
    const auto locale = setUpTexts();
    auto engineState = typedState(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        bytes = Foundation::KeyedArchiver::archivedData(engineState).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The same for a state whose items have not been archived before (each number item keeps the
// stored form of its digits once written): a push after a whole chain pasted in one turn.
void ArchiveNewState(benchmark::State& state)
{
    const auto locale = setUpTexts();
    std::size_t bytes = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        state.PauseTiming();
        auto engineState = typedState(state.range(0));
        state.ResumeTiming();
        bytes = Foundation::KeyedArchiver::archivedData(engineState).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void ArchiveStateTree(benchmark::State& state)
{
    const auto locale = setUpTexts();
    auto engineState = typedState(state.range(0));
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto tree = Foundation::KeyedArchiver::archivedPropertyList(engineState);
        benchmark::DoNotOptimize(tree);
    }
}

// One 20-token expression: ten operands (some with decimals), nine binary operators, one square.
struct Expression {
    EquationItems items;
    std::vector<QVCalculatorOperatorType> keys; // AC, the keys that type it, "="
    std::string bc;
};

std::vector<Expression> expressions(std::size_t count)
{
    static const struct {
        QVCalculatorOperatorType type;
        const char* bc;
    } operators[] = { { QVCalculatorOperatorTypeAddition, "+" }, { QVCalculatorOperatorTypeSubtraction, "-" },
        { QVCalculatorOperatorTypeMultiplication, "*" }, { QVCalculatorOperatorTypeDivision, "/" } };
    std::mt19937 random(20);
    std::uniform_int_distribution<int> whole(1, 9999), cents(0, 99), pick(0, 3), squared(0, 9);
    auto factory = OperatorFactory::create();
    std::vector<Expression> result;
    for (std::size_t index = 0; index < count; ++index) {
        Expression expression;
        expression.keys.push_back(QVCalculatorOperatorTypeAllClear);
        int square = squared(random);
        for (int operand = 0; operand < 10; ++operand) {
            if (operand > 0) {
                const auto& chosen = operators[pick(random)];
                expression.items.push_back(factory->createOperator(chosen.type));
                expression.keys.push_back(chosen.type);
                expression.bc += chosen.bc;
            }
            std::string text = std::to_string(whole(random));
            if (operand % 3 == 1)
                text.append(".").append(std::to_string(cents(random)));
            expression.items.push_back(QVCalculatorOperatorNumberInput::create(DecimalNumber(text)));
            for (char character : text)
                expression.keys.push_back(character == '.'
                        ? QVCalculatorOperatorTypeDigitDot
                        : static_cast<QVCalculatorOperatorType>(
                            QVCalculatorOperatorTypeDigitZero + (character - '0')));
            if (operand == square) {
                expression.items.push_back(factory->createOperator(QVCalculatorOperatorTypeSquare));
                expression.keys.push_back(QVCalculatorOperatorTypeSquare);
                expression.bc += "(" + text + "^2)";
            } else {
                expression.bc += text;
            }
        }
        expression.bc += "\n";
        expression.keys.push_back(QVCalculatorOperatorTypeResult);
        result.push_back(std::move(expression));
    }
    return result;
}

constexpr std::size_t expressionCount = 2000;

const std::vector<Expression>& sharedExpressions()
{
    static const auto all = expressions(expressionCount);
    return all;
}

std::map<std::string, double>& summary()
{
    static std::map<std::string, double> values;
    return values;
}

void SolveExpression(benchmark::State& state)
{
    const auto& all = sharedExpressions();
    auto solver = InfixSolver::create();
    auto engineState = QVAbacorState::create();
    std::size_t next = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto result = solver->solve(all[next].items, engineState.get());
        benchmark::DoNotOptimize(result->output());
        next = (next + 1) % all.size();
    }
    state.SetItemsProcessed(state.iterations());
    auto start = std::clock();
    for (const auto& expression : all)
        benchmark::DoNotOptimize(solver->solve(expression.items, engineState.get())->output());
    summary()["solve"]
        = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / static_cast<double>(all.size());
}

// The same expressions typed key by key, AC first and "=" last, with both texts drawn after every
// key, as a host shows them: the time of one whole expression.
void TypedExpression(benchmark::State& state)
{
    const auto locale = setUpTexts();
    const auto& all = sharedExpressions();
    auto engine = QVAbacor::create();
    auto delegate = std::make_shared<TextDelegate>(true);
    engine->setDelegate(delegate);
    auto typeOne = [&](const Expression& expression) {
        for (auto key : expression.keys)
            engine->performOperatorType(key, displayDigits);
    };
    std::size_t next = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        typeOne(all[next]);
        next = (next + 1) % all.size();
    }
    benchmark::DoNotOptimize(delegate->shown());
    state.SetItemsProcessed(state.iterations());
    auto start = std::clock();
    for (const auto& expression : all)
        typeOne(expression);
    summary()["typed"]
        = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / static_cast<double>(all.size());
}

using BenchSupport::ChildTimes;
using BenchSupport::writeTemporary;

ChildTimes runBc(const std::string& inputPath)
{
    return BenchSupport::runChild({ "bc", "-l", "-q" }, inputPath.c_str());
}

bool bcIsInstalled()
{
    for (const char* folder : { "/usr/bin/bc", "/bin/bc", "/usr/local/bin/bc" }) {
        if (access(folder, X_OK) == 0)
            return true;
    }
    return false;
}

// The same expressions through `bc -l` at scale 38 (the decimals' 38 digits), all in one process;
// its start-up (an input that only sets the scale) taken off by paired medians. Compared on CPU
// time: the host's side is CPU time too.
void BcExpression(benchmark::State& state)
{
    if (!bcIsInstalled()) {
        state.SkipWithError("bc is not installed (scripts/install-deps installs it)");
        return;
    }
    std::string input = "scale=38\n";
    for (const auto& expression : sharedExpressions())
        input += expression.bc;
    auto full = writeTemporary(input);
    auto empty = writeTemporary("scale=38\n");
    if (full.empty() || empty.empty()) {
        state.SkipWithError("no temporary file");
        return;
    }
    std::vector<double> walls, cpus;
    std::size_t lines = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto cost = BenchSupport::pairedMedianCost(runBc, full, empty, 1);
        lines = static_cast<std::size_t>(std::count(cost.output.begin(), cost.output.end(), '\n'));
        state.SetIterationTime(cost.cpu / static_cast<double>(expressionCount));
        walls.push_back(cost.wall / static_cast<double>(expressionCount));
        cpus.push_back(cost.cpu / static_cast<double>(expressionCount));
    }
    std::remove(full.c_str());
    std::remove(empty.c_str());
    if (lines < expressionCount) {
        state.SkipWithError("bc did not answer every expression (is bc installed?)");
        return;
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    state.counters["wall_per_expression"] = walls[walls.size() / 2];
    summary()["bc wall"] = walls[walls.size() / 2];
    summary()["bc cpu"] = cpus[cpus.size() / 2];
}

// The CPU time of this thread.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Every expression typed key by key, `rounds` times over, both texts drawn. Not inlined: a profile
// counts the instructions of this call (valgrind --tool=callgrind --toggle-collect='*typeExpressions*').
[[gnu::noinline]] void typeExpressions(QVAbacor& engine, const std::vector<Expression>& all, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        for (const auto& expression : all) {
            for (auto key : expression.keys)
                engine.performOperatorType(key, displayDigits);
        }
    }
}

// The typed expressions against bc in pairs, each pair close together in time: half of this side's
// rounds, bc over the scale line alone and over the expressions 50 times over (so that its start-up
// does not decide), then the other half of this side's rounds. Each pair's ratio of CPU time per
// expression is one sample: the median and the largest are shown, so that a phase of the machine's
// load that favours one side shows. The instructions of both are compared with callgrind (bench/README.md).
void TypedAgainstBc(benchmark::State& state)
{
    if (!bcIsInstalled()) {
        state.SkipWithError("bc is not installed (scripts/install-deps installs it)");
        return;
    }
    const auto locale = setUpTexts();
    const auto& all = sharedExpressions();
    const int bcRepeats = BenchSupport::fullOrSmoke(50, 1);
    const int halfRounds = BenchSupport::fullOrSmoke(5, 1);
    std::string input = "scale=38\n";
    for (int repeat = 0; repeat < bcRepeats; ++repeat) {
        for (const auto& expression : all)
            input += expression.bc;
    }
    auto full = writeTemporary(input);
    auto empty = writeTemporary("scale=38\n");
    if (full.empty() || empty.empty()) {
        state.SkipWithError("no temporary file");
        return;
    }
    auto engine = QVAbacor::create();
    auto delegate = std::make_shared<TextDelegate>(true);
    engine->setDelegate(delegate);
    typeExpressions(*engine, all, 1); // the texts' first use, not timed
    const auto bcExpressions = static_cast<double>(bcRepeats) * static_cast<double>(all.size());
    const auto typedExpressions = 2.0 * halfRounds * static_cast<double>(all.size());
    std::vector<double> ratios, typed, bc;
    std::size_t lines = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        double ours = threadCpuSeconds();
        typeExpressions(*engine, all, halfRounds);
        ours = threadCpuSeconds() - ours;
        auto bare = runBc(empty);
        auto work = runBc(full);
        double rest = threadCpuSeconds();
        typeExpressions(*engine, all, halfRounds);
        ours += threadCpuSeconds() - rest;
        lines = static_cast<std::size_t>(std::count(work.output.begin(), work.output.end(), '\n'));
        const double bcPerExpression = std::max(work.cpu - bare.cpu, 1e-9) / bcExpressions;
        const double typedPerExpression = ours / typedExpressions;
        state.SetIterationTime(typedPerExpression);
        typed.push_back(typedPerExpression);
        bc.push_back(bcPerExpression);
        ratios.push_back(typedPerExpression / bcPerExpression);
    }
    std::remove(full.c_str());
    std::remove(empty.c_str());
    benchmark::DoNotOptimize(delegate->shown());
    if (lines < static_cast<std::size_t>(bcExpressions)) {
        state.SkipWithError("bc did not answer every expression (is bc installed?)");
        return;
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["typed_us"] = median(typed) * 1e6;
    state.counters["bc_us"] = median(bc) * 1e6;
    state.counters["ratio_median"] = median(ratios);
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
}

BENCHMARK(KeyPress)
    ->ArgNames({ "n", "texts", "watch" })
    ->ArgsProduct({ { 10, 100, 1000 }, { noDelegate, valueText, valueAndEquationText }, { 0 } })
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(BenchSupport::fullOrSmoke(0.3, 0.001));
BENCHMARK(KeyPress)
    ->ArgNames({ "n", "texts", "watch" })
    ->ArgsProduct({ { 10, 100, 1000 }, { valueAndEquationText }, { watchTurnPerChain, watchTurnPerKey } })
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(BenchSupport::fullOrSmoke(0.3, 0.001));
BENCHMARK(ArchiveState)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArchiveNewState)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArchiveStateTree)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LongLine)->Arg(1600)->Arg(16000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ResultKey)->Arg(10)->Arg(100)->Arg(1000)->Iterations(5)->Unit(benchmark::kMicrosecond);
// The suite's brief run takes the shortest sum only.
BENCHMARK(BackspaceFromEnd)
    ->Apply([](benchmark::internal::Benchmark* benchmark) {
        for (std::int64_t terms : { 10, 1000, 10000 }) {
            if (terms == 10 || !BenchSupport::isSmokeRun())
                benchmark->Arg(terms);
        }
    })
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(BenchSupport::fullOrSmoke(0.3, 0.001));
BENCHMARK(SolveExpression)->Unit(benchmark::kMicrosecond);
BENCHMARK(TypedExpression)->Unit(benchmark::kMicrosecond);
BENCHMARK(BcExpression)
    ->UseManualTime()
    ->Iterations(BenchSupport::fullOrSmoke(7, 1))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(TypedAgainstBc)
    ->UseManualTime()
    ->Iterations(BenchSupport::fullOrSmoke(7, 1))
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& values = summary();
    if (values.count("bc cpu") && values["bc cpu"] > 0) {
        for (const char* kind : { "solve", "typed" }) {
            if (!values.count(kind) || values[kind] <= 0)
                continue;
            std::printf(
                "20-token expression %s: %.2f us CPU; bc -l (scale 38) %.2f us CPU, %.2f us wall (start-up "
                "taken off by paired medians): %.2fx bc's CPU time\n",
                kind[0] == 's' ? "solved from its items" : "typed key by key with its texts",
                values[kind] * 1e6, values["bc cpu"] * 1e6, values["bc wall"] * 1e6,
                values[kind] / values["bc cpu"]);
        }
    }
    return 0;
}
