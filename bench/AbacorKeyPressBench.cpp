// What one key press costs the engine: typing an equation of n operands and operators
// (n = 10, 100, 1000) and pressing "=", with a host delegate that makes the texts it shows and,
// optionally, a reachable watch that is sent the archived state after every key. Every key re-solves
// and re-reduces the whole list and archives the whole state, so the cost per key grows with n; it
// must grow no faster than n (nothing quadratic inside one key).
//
// In the same run, 20-token expressions solved from their items, side by side with `bc -l`
// evaluating the same expressions: all of them fed to one bc process, its start-up (measured with no
// expression) taken off. The summary at the end gives the ratio.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Solver/InfixSolver.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorDelegate.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizer.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Locale.h"
#include "bench/ChildProcess.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Abacor;
using Foundation::DecimalNumber;

constexpr std::int64_t displayDigits = 16;

// The host's side: the texts it would draw after every key.
class TextDelegate final : public QVAbacorDelegate {
public:
    bool abacorCurrentValueHasChanged(QVAbacor&, const std::shared_ptr<Operand>& value, bool) override
    {
        m_value = QVCalculatorTextHelper::sharedInstance()->formatNumberInput(value.get(), displayDigits);
        return true;
    }
    bool abacorCurrentEquationHasChanged(QVAbacor&, QVCalculatorEquation& equation) override
    {
        m_equation = equation.getStringRepresentation(true);
        return true;
    }
    bool abacorEquationisFinished(QVAbacor&, QVCalculatorEquation& equation) override
    {
        m_finished = equation.getStringRepresentation(true);
        return true;
    }
    std::size_t shown() const { return m_value.size() + m_equation.size() + m_finished.size(); }

private:
    std::string m_value;
    std::string m_equation;
    std::string m_finished;
};

// A watch that is always reachable: each push archives the state, as the session would send it.
class ReachableWatch final : public WatchStateSynchronizer {
public:
    void pushAbacorState() override
    {
        if (auto delegate = this->delegate())
            m_bytes += Foundation::KeyedArchiver::archivedData(
                delegate->watchStateSynchronizerRetrieveAbacorState())
                           .size();
    }
    std::size_t bytes() const { return m_bytes; }

private:
    std::size_t m_bytes = 0;
};

void setUpTexts()
{
    Foundation::Locale::setCurrent(Foundation::Locale("en_US"));
    QVCalculatorTextHelper::installTextSource();
}

// n tokens: two-digit operands and the four operators in turn, then "=".
std::vector<QVCalculatorOperatorType> equationKeys(std::int64_t tokens)
{
    static const QVCalculatorOperatorType operators[]
        = { QVCalculatorOperatorTypeAddition, QVCalculatorOperatorTypeMultiplication,
              QVCalculatorOperatorTypeSubtraction, QVCalculatorOperatorTypeDivision };
    std::vector<QVCalculatorOperatorType> keys;
    for (std::int64_t token = 0; token < tokens; ++token) {
        if (token % 2 == 0) {
            auto operand = token / 2;
            keys.push_back(
                static_cast<QVCalculatorOperatorType>(QVCalculatorOperatorTypeDigitOne + operand % 9));
            keys.push_back(
                static_cast<QVCalculatorOperatorType>(QVCalculatorOperatorTypeDigitZero + operand % 7));
        } else {
            keys.push_back(operators[(token / 2) % 4]);
        }
    }
    keys.push_back(QVCalculatorOperatorTypeResult);
    return keys;
}

void KeyPress(benchmark::State& state)
{
    setUpTexts();
    const auto tokens = state.range(0);
    const bool watch = state.range(1) != 0;
    auto synchronizer = watch ? std::make_shared<ReachableWatch>() : nullptr;
    auto engine = QVAbacor::create(synchronizer);
    auto delegate = std::make_shared<TextDelegate>();
    engine->setDelegate(delegate);
    auto keys = equationKeys(tokens);

    for (auto _ : state) {
        engine->performOperatorType(QVCalculatorOperatorTypeAllClear, displayDigits);
        for (auto key : keys)
            engine->performOperatorType(key, displayDigits);
    }
    if (engine->result()->isNotANumber())
        state.SkipWithError("the equation gave not-a-number");
    benchmark::DoNotOptimize(delegate->shown());
    auto presses = static_cast<double>(keys.size() + 1);
    state.counters["keys"] = presses;
    state.counters["per_key"] = benchmark::Counter(presses * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (synchronizer)
        state.counters["archive_bytes"] = static_cast<double>(synchronizer->bytes())
            / (presses * static_cast<double>(state.iterations()));
}

// The last key alone: "=" at the end of an equation of n tokens typed beforehand.
void ResultKey(benchmark::State& state)
{
    setUpTexts();
    const auto tokens = state.range(0);
    const bool watch = state.range(1) != 0;
    auto engine = QVAbacor::create(watch ? std::make_shared<ReachableWatch>() : nullptr);
    auto delegate = std::make_shared<TextDelegate>();
    engine->setDelegate(delegate);
    auto keys = equationKeys(tokens);
    keys.pop_back();
    for (auto _ : state) {
        state.PauseTiming();
        engine->performOperatorType(QVCalculatorOperatorTypeAllClear, displayDigits);
        for (auto key : keys)
            engine->performOperatorType(key, displayDigits);
        state.ResumeTiming();
        engine->performOperatorType(QVCalculatorOperatorTypeResult, displayDigits);
    }
    benchmark::DoNotOptimize(delegate->shown());
}

// One 20-token expression: ten operands (some with decimals), nine binary operators, one square.
struct Expression {
    EquationItems items;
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
        int square = squared(random);
        for (int operand = 0; operand < 10; ++operand) {
            if (operand > 0) {
                const auto& chosen = operators[pick(random)];
                expression.items.push_back(factory->createOperator(chosen.type));
                expression.bc += chosen.bc;
            }
            std::string text = std::to_string(whole(random));
            if (operand % 3 == 1)
                text.append(".").append(std::to_string(cents(random)));
            expression.items.push_back(QVCalculatorOperatorNumberInput::create(DecimalNumber(text)));
            if (operand == square) {
                expression.items.push_back(factory->createOperator(QVCalculatorOperatorTypeSquare));
                expression.bc += "(" + text + "^2)";
            } else {
                expression.bc += text;
            }
        }
        expression.bc += "\n";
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
    for (auto _ : state) {
        auto result = solver->solve(all[next].items, engineState.get());
        benchmark::DoNotOptimize(result->output());
        next = (next + 1) % all.size();
    }
    state.SetItemsProcessed(state.iterations());
    auto start = std::chrono::steady_clock::now();
    for (const auto& expression : all)
        benchmark::DoNotOptimize(solver->solve(expression.items, engineState.get())->output());
    summary()["solve"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
        / static_cast<double>(all.size());
}

using BenchSupport::ChildTimes;
using BenchSupport::writeTemporary;

ChildTimes runBc(const std::string& inputPath)
{
    return BenchSupport::runChild({ "bc", "-q", "-l" }, inputPath.c_str());
}

// The same expressions through bc -l, all in one process; start-up (an empty input) taken off.
void BcExpression(benchmark::State& state)
{
    std::string input;
    for (const auto& expression : sharedExpressions())
        input += expression.bc;
    auto full = writeTemporary(input);
    auto empty = writeTemporary("");
    if (full.empty() || empty.empty()) {
        state.SkipWithError("no temporary file");
        return;
    }
    // Start-up: the fastest of a few runs without an expression.
    ChildTimes startup { 1e9, 1e9, {} };
    for (int run = 0; run < 5; ++run) {
        auto times = runBc(empty);
        startup.wall = std::min(startup.wall, times.wall);
        startup.cpu = std::min(startup.cpu, times.cpu);
    }
    double wall = 0, cpu = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        auto times = runBc(full);
        lines = static_cast<std::size_t>(std::count(times.output.begin(), times.output.end(), '\n'));
        double perExpression
            = std::max(0.0, times.wall - startup.wall) / static_cast<double>(expressionCount);
        state.SetIterationTime(perExpression);
        wall += perExpression;
        cpu += std::max(0.0, times.cpu - startup.cpu) / static_cast<double>(expressionCount);
    }
    std::remove(full.c_str());
    std::remove(empty.c_str());
    if (lines < expressionCount) {
        state.SkipWithError("bc did not answer every expression (is bc installed?)");
        return;
    }
    auto runs = static_cast<double>(state.iterations());
    state.counters["cpu_per_expression"] = cpu / runs;
    summary()["bc wall"] = wall / runs;
    summary()["bc cpu"] = cpu / runs;
}

BENCHMARK(KeyPress)
    ->ArgNames({ "n", "watch" })
    ->ArgsProduct({ { 10, 100, 1000 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2);
BENCHMARK(ResultKey)
    ->ArgNames({ "n", "watch" })
    ->ArgsProduct({ { 10, 100, 1000 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SolveExpression)->Unit(benchmark::kMicrosecond);
BENCHMARK(BcExpression)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& values = summary();
    if (values.count("solve") && values.count("bc wall") && values["solve"] > 0)
        std::printf(
            "20-token expression: solved in %.2f us; bc -l %.2f us wall, %.2f us CPU (start-up excluded): "
            "%.1fx faster than bc by wall time, %.1fx by CPU time\n",
            values["solve"] * 1e6, values["bc wall"] * 1e6, values["bc cpu"] * 1e6,
            values["bc wall"] / values["solve"], values["bc cpu"] / values["solve"]);
    return 0;
}
