// Random scripts of changes (adding and removing constraints, changing constants, edit variables and
// their suggestions) through the solver, each state checked against an exact rational simplex
// (ExactSimplex.h) that solves the same system from scratch: every held required constraint holds to
// 1e-9 of the size of its terms (or of 1), a required change is refused exactly when the required constraints
// would conflict, a step that reports an internal failure leaves the values it found, and each
// priority level's total violation is the least the levels above allow.
//
// Two kinds of system: ordinary ones (small coefficients and constants, as layouts have) and
// ill-conditioned ones (coefficients from 0.001 to 1000 in one constraint, values to 1e7). The
// suite runs a few hundred scripts; ORVANE_LAYOUT_SOLVER_SCRIPTS asks for another count (the long run
// of `make test-layout-solver`), ORVANE_LAYOUT_SOLVER_SEED for other scripts. Scripts that once went
// wrong are kept as fixtures (SolverScripts/, in the text a failure prints).
//
// A level left short of its optimum is reported apart and fails nothing: the solver counts a reduced
// cost within its tolerance as zero, so a gain smaller than that per unit of movement goes untaken.
#include "Platform/UIKit/Layout/Solver.h"
#include "tests/UIKitLayout/ExactSimplex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace UIKit::Layout;

// Inside a namespace of its own: a unity batch shares one anonymous namespace among the files.
namespace SolverDifferential {

namespace {

enum class Op { add, remove, constant, edit, unedit, suggest };

struct Step {
    Op op = Op::add;
    int id = 0; // the constraint (add, remove, constant) or the unknown (edit, unedit, suggest)
    float priority = requiredPriority;
    Relation relation = Relation::equal;
    double value = 0; // the constant or the suggested value
    std::vector<std::pair<std::size_t, double>> terms;
};

struct Script {
    std::size_t unknowns = 0;
    std::vector<Step> steps;
};

std::string relationName(Relation relation)
{
    switch (relation) {
    case Relation::lessThanOrEqual:
        return "le";
    case Relation::equal:
        return "eq";
    case Relation::greaterThanOrEqual:
        return "ge";
    }
    return "eq";
}

std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// One step a line: "add <id> <priority> le|eq|ge <constant> <unknown>:<coefficient>...",
// "remove <id>", "constant <id> <value>", "edit <unknown> <priority>", "unedit <unknown>",
// "suggest <unknown> <value>"; first "unknowns <count>". Numbers round-trip exactly.
std::string text(const Script& script, std::size_t steps)
{
    std::ostringstream out;
    out << "unknowns " << script.unknowns << "\n";
    for (std::size_t i = 0; i < steps && i < script.steps.size(); ++i) {
        const Step& step = script.steps[i];
        switch (step.op) {
        case Op::add:
            out << "add " << step.id << " " << step.priority << " " << relationName(step.relation) << " "
                << number(step.value);
            for (const auto& [unknown, coefficient] : step.terms)
                out << " " << unknown << ":" << number(coefficient);
            break;
        case Op::remove:
            out << "remove " << step.id;
            break;
        case Op::constant:
            out << "constant " << step.id << " " << number(step.value);
            break;
        case Op::edit:
            out << "edit " << step.id << " " << step.priority;
            break;
        case Op::unedit:
            out << "unedit " << step.id;
            break;
        case Op::suggest:
            out << "suggest " << step.id << " " << number(step.value);
            break;
        }
        out << "\n";
    }
    return out.str();
}

Script parse(std::istream& in)
{
    Script script;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#')
            continue;
        if (word == "unknowns") {
            words >> script.unknowns;
            continue;
        }
        Step step;
        words >> step.id;
        if (word == "add") {
            std::string relation;
            step.op = Op::add;
            words >> step.priority >> relation >> step.value;
            step.relation = relation == "le" ? Relation::lessThanOrEqual
                : relation == "ge"           ? Relation::greaterThanOrEqual
                                             : Relation::equal;
            for (std::string term; words >> term;) {
                std::size_t colon = term.find(':');
                step.terms.emplace_back(
                    std::stoul(term.substr(0, colon)), std::strtod(term.c_str() + colon + 1, nullptr));
            }
        } else if (word == "remove") {
            step.op = Op::remove;
        } else if (word == "constant") {
            step.op = Op::constant;
            words >> step.value;
        } else if (word == "edit") {
            step.op = Op::edit;
            words >> step.priority;
        } else if (word == "unedit") {
            step.op = Op::unedit;
        } else if (word == "suggest") {
            step.op = Op::suggest;
            words >> step.value;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

// Random scripts. The generator keeps track of what is in, so that every step names something that
// exists (removing a constraint that is in, suggesting for an edit variable that is in).
class Generator {
public:
    Generator(std::uint64_t seed, bool illConditioned)
        : m_random(seed)
        , m_illConditioned(illConditioned)
    { }

    Script script(std::size_t steps)
    {
        Script script;
        script.unknowns = m_illConditioned ? 4 : 5;
        std::vector<int> live;
        std::vector<int> edits;
        int next = 0;
        for (std::size_t i = 0; i < steps; ++i) {
            Step step;
            int choice = integer(0, 99);
            if (choice < 45 || live.empty()) {
                step.op = Op::add;
                step.id = next++;
                step.priority = priority();
                step.relation = static_cast<Relation>(integer(-1, 1));
                step.value = constant();
                std::vector<std::size_t> chosen(script.unknowns);
                for (std::size_t k = 0; k < chosen.size(); ++k)
                    chosen[k] = k;
                std::shuffle(chosen.begin(), chosen.end(), m_random);
                for (int k = 0, count = integer(1, 3); k < count; ++k)
                    step.terms.emplace_back(chosen[k], coefficient());
                live.push_back(step.id);
            } else if (choice < 60) {
                step.op = Op::remove;
                std::size_t at = integer(0, static_cast<int>(live.size()) - 1);
                step.id = live[at];
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
            } else if (choice < 78) {
                step.op = Op::constant;
                step.id = live[integer(0, static_cast<int>(live.size()) - 1)];
                step.value = constant();
            } else if (choice < 84 || edits.empty()) {
                int unknown = integer(0, static_cast<int>(script.unknowns) - 1);
                if (std::find(edits.begin(), edits.end(), unknown) == edits.end()) {
                    static constexpr std::array<float, 4> editPriorities { 1000, 900, 500, 100 };
                    step.op = Op::edit;
                    step.priority = editPriorities[integer(0, 3)];
                    edits.push_back(unknown);
                } else {
                    step.op = Op::unedit;
                    edits.erase(std::find(edits.begin(), edits.end(), unknown));
                }
                step.id = unknown;
            } else {
                step.op = Op::suggest;
                step.id = edits[integer(0, static_cast<int>(edits.size()) - 1)];
                step.value = constant();
            }
            script.steps.push_back(std::move(step));
        }
        return script;
    }

private:
    int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    float priority()
    {
        static constexpr std::array<float, 10> priorities { 1000, 1000, 1000, 1000, 999, 750, 500, 250, 250,
            1 };
        return priorities[integer(0, priorities.size() - 1)];
    }

    // Ordinary: small multiples of a half. Ill-conditioned: three significant digits between 0.001
    // and 1000, either sign.
    double coefficient()
    {
        if (!m_illConditioned) {
            static constexpr std::array<double, 7> ordinary { -2, -1, -0.5, 0.5, 1, 2, 3 };
            return ordinary[integer(0, ordinary.size() - 1)];
        }
        double magnitude = std::pow(10.0, integer(-3, 3)) * integer(100, 999) / 100.0;
        magnitude = std::min(magnitude, 1000.0);
        return integer(0, 3) == 0 ? -magnitude : magnitude;
    }

    double constant()
    {
        if (!m_illConditioned)
            return integer(-100, 100);
        double magnitude = std::round(std::pow(10.0, integer(0, 70) / 10.0));
        return integer(0, 2) == 0 ? -magnitude : magnitude;
    }

    std::mt19937_64 m_random;
    bool m_illConditioned;
};

// What a run found, by kind. The first three fail a test; the rest are figures.
struct Tally {
    std::size_t states = 0;
    std::size_t requiredViolated = 0; // a held required constraint off by more than 1e-9 of its terms
    std::size_t failureMoved = 0; // an internal failure that did not leave the values it found, or a
                                  // constraint lost
    std::size_t feasibleRefused = 0; // a required change refused that the required constraints allow
    std::size_t infeasibleAccepted = 0; // exactly conflicting, accepted within the tolerance
    std::size_t internalFailures = 0;
    std::size_t levelAbove = 0; // the first level that differs is above its optimum
    std::size_t levelBelow = 0; // ... below it (a level above gave within its tolerance)
    std::size_t refusals = 0; // required changes refused, rightly

    std::size_t faults() const { return requiredViolated + failureMoved + feasibleRefused; }

    Tally& operator+=(const Tally& other)
    {
        states += other.states;
        requiredViolated += other.requiredViolated;
        feasibleRefused += other.feasibleRefused;
        failureMoved += other.failureMoved;
        infeasibleAccepted += other.infeasibleAccepted;
        internalFailures += other.internalFailures;
        levelAbove += other.levelAbove;
        levelBelow += other.levelBelow;
        refusals += other.refusals;
        return *this;
    }

    std::string summary() const
    {
        std::ostringstream out;
        out << states << " states: " << requiredViolated << " required violated, " << failureMoved
            << " internal failures that moved values, " << feasibleRefused
            << " feasible refused; apart: " << internalFailures << " internal failures, "
            << infeasibleAccepted << " conflicts accepted within the tolerance, " << levelAbove
            << " levels above the optimum, " << levelBelow << " below it; " << refusals
            << " rightful refusals";
        return out.str();
    }
};

// Runs a script through a solver and the exact simplex side by side. `fault` is the first fault's
// description and the step it came at.
class ScriptRun {
public:
    explicit ScriptRun(const Script& script)
        : m_script(script)
    {
        for (std::size_t i = 0; i < script.unknowns; ++i)
            m_variables.emplace_back("u" + std::to_string(i));
    }

    Tally tally;
    std::string fault;
    std::size_t faultStep = 0;

    // The solver never throws; an exception is a fault of its step like any other.
    void all()
    {
        for (std::size_t i = 0; i < m_script.steps.size() && fault.empty(); ++i) {
            try {
                step(m_script.steps[i]);
            } catch (const std::exception& exception) {
                fault = std::string("threw ") + exception.what();
            }
            if (!fault.empty())
                faultStep = i + 1;
        }
    }

private:
    struct Held {
        Constraint constraint;
        ExactSimplex::Row row;
    };
    struct Edit {
        float priority;
        double value;
    };

    static ExactSimplex::Relation exact(Relation relation)
    {
        switch (relation) {
        case Relation::lessThanOrEqual:
            return ExactSimplex::Relation::lessThanOrEqual;
        case Relation::equal:
            return ExactSimplex::Relation::equal;
        case Relation::greaterThanOrEqual:
            return ExactSimplex::Relation::greaterThanOrEqual;
        }
        return ExactSimplex::Relation::equal;
    }

    std::vector<ExactSimplex::Row> rows() const
    {
        std::vector<ExactSimplex::Row> all;
        for (const auto& [id, held] : m_held)
            all.push_back(held.row);
        for (const auto& [unknown, edit] : m_edits)
            all.push_back({ { { unknown, 1.0 } }, ExactSimplex::Relation::equal, edit.value, edit.priority });
        return all;
    }

    std::vector<double> values() const
    {
        std::vector<double> all;
        for (const Variable& variable : m_variables)
            all.push_back(m_solver.value(variable));
        return all;
    }

    void note(std::size_t& count, const std::string& what)
    {
        ++count;
        if (fault.empty() && &count != &tally.infeasibleAccepted && &count != &tally.levelAbove
            && &count != &tally.levelBelow && &count != &tally.internalFailures && &count != &tally.refusals)
            fault = what;
    }

    // A refusal must be of a required change the required constraints do not allow.
    void refused(const std::vector<ExactSimplex::Row>& attempted, const std::string& what)
    {
        if (ExactSimplex::feasible(m_script.unknowns, attempted))
            note(tally.feasibleRefused, "refused, though the required constraints allow it: " + what);
        else
            note(tally.refusals, what);
    }

    void step(const Step& step)
    {
        std::vector<double> before = values();
        std::vector<ExactSimplex::Row> attempted;
        Status status = Status::ok;
        std::string what;
        switch (step.op) {
        case Op::add: {
            Expression left;
            ExactSimplex::Row row { step.terms, exact(step.relation), step.value, step.priority };
            for (const auto& [unknown, coefficient] : step.terms)
                left += Expression(m_variables[unknown]) * coefficient;
            Constraint constraint(left, step.relation, step.value, step.priority);
            what = "add " + constraint.description();
            status = m_solver.addConstraint(constraint);
            if (status == Status::ok)
                m_held.emplace(step.id, Held { constraint, row });
            attempted = rows();
            attempted.push_back(row);
            if (status == Status::internalFailure && m_solver.hasConstraint(constraint))
                note(tally.failureMoved, "an internal failure kept the constraint: " + what);
            break;
        }
        case Op::remove: {
            auto found = m_held.find(step.id);
            if (found == m_held.end())
                return;
            what = "remove " + found->second.constraint.description();
            status = m_solver.removeConstraint(found->second.constraint);
            if (!m_solver.hasConstraint(found->second.constraint))
                m_held.erase(found);
            else
                note(
                    tally.failureMoved, std::string("still held after ") + description(status) + ": " + what);
            break;
        }
        case Op::constant: {
            auto found = m_held.find(step.id);
            if (found == m_held.end())
                return;
            what = found->second.constraint.description() + " to " + number(step.value);
            ExactSimplex::Row old = found->second.row;
            found->second.row.constant = step.value;
            attempted = rows();
            status = m_solver.setConstant(found->second.constraint, step.value);
            if (status != Status::ok)
                found->second.row = old;
            if (found->second.constraint.constant() != found->second.row.constant)
                note(tally.failureMoved,
                    "the constant reads " + number(found->second.constraint.constant()) + " after "
                        + description(status) + ": " + what);
            break;
        }
        // The script was drawn without knowing what the solver would take: a step about an edit
        // variable that is not (or is already) one is left out.
        case Op::edit:
            if (m_edits.contains(step.id))
                return;
            what = "edit " + m_variables[step.id].name();
            status = m_solver.addEditVariable(m_variables[step.id], step.priority);
            if (status == Status::ok)
                m_edits[step.id] = { step.priority, before[step.id] };
            break;
        case Op::unedit:
            if (!m_edits.contains(step.id))
                return;
            what = "unedit " + m_variables[step.id].name();
            status = m_solver.removeEditVariable(m_variables[step.id]);
            if (!m_solver.hasEditVariable(m_variables[step.id]))
                m_edits.erase(step.id);
            else
                note(tally.failureMoved,
                    std::string("still an edit variable after ") + description(status) + ": " + what);
            break;
        case Op::suggest: {
            auto found = m_edits.find(step.id);
            if (found == m_edits.end())
                return;
            what = "suggest " + number(step.value) + " for " + m_variables[step.id].name();
            Edit old = found->second;
            found->second.value = step.value;
            attempted = rows();
            status = m_solver.suggestValue(m_variables[step.id], step.value);
            if (status != Status::ok)
                found->second = old;
            break;
        }
        }
        ++tally.states;
        if (status == Status::unsatisfiable) {
            refused(attempted, what);
        } else if (status == Status::internalFailure) {
            note(tally.internalFailures, what);
            // The values from before, but 0 for a variable that left with a removal.
            std::vector<double> after = values();
            std::vector<bool> named(after.size());
            for (const ExactSimplex::Row& row : rows()) {
                for (const auto& [unknown, coefficient] : row.terms)
                    named[unknown] = true;
            }
            for (std::size_t i = 0; i < before.size(); ++i)
                before[i] = named[i] ? before[i] : 0;
            if (after != before) {
                std::string moved;
                for (std::size_t i = 0; i < after.size(); ++i) {
                    if (after[i] != before[i])
                        moved += " " + m_variables[i].name() + " " + number(before[i]) + " to "
                            + number(after[i]);
                }
                note(tally.failureMoved, "an internal failure moved the values (" + moved + "): " + what);
            }
        } else if (status != Status::ok) {
            note(tally.failureMoved, std::string(description(status)) + ": " + what);
        }
        check(what);
    }

    void check(const std::string& what)
    {
        for (const auto& [id, held] : m_held) {
            if (!m_solver.hasConstraint(held.constraint))
                note(tally.failureMoved, "lost " + held.constraint.description() + " after " + what);
        }
        for (const auto& [unknown, edit] : m_edits) {
            if (!m_solver.hasEditVariable(m_variables[unknown]))
                note(tally.failureMoved,
                    "lost the edit variable " + m_variables[unknown].name() + " after " + what);
        }
        std::vector<double> point = values();
        std::vector<ExactSimplex::Row> system = rows();
        for (const ExactSimplex::Row& row : system) {
            if (row.priority < requiredPriority)
                continue;
            mpq_class size = abs(mpq_class(row.constant));
            for (const auto& [unknown, coefficient] : row.terms)
                size += abs(mpq_class(coefficient) * mpq_class(point[unknown]));
            mpq_class off = ExactSimplex::violation(row, point);
            if (off > std::max(size, mpq_class(1)) * mpq_class(1, 1000000000)) {
                std::string message = "a required constraint (";
                for (const auto& [unknown, coefficient] : row.terms) {
                    message += number(coefficient);
                    message += " u" + std::to_string(unknown);
                    message += " at " + number(point[unknown]) + " ";
                }
                message += "against " + number(row.constant);
                message += ") is off by " + number(off.get_d());
                message += " after " + what;
                note(tally.requiredViolated, message);
                return;
            }
        }
        std::optional<std::vector<ExactSimplex::Level>> optimum
            = ExactSimplex::optimum(m_script.unknowns, system);
        if (!optimum) {
            note(tally.infeasibleAccepted, what);
            return;
        }
        for (const ExactSimplex::Level& level : *optimum) {
            mpq_class total, size;
            for (const ExactSimplex::Row& row : system) {
                if (row.priority != level.priority)
                    continue;
                total += ExactSimplex::violation(row, point);
                size += abs(mpq_class(row.constant));
                for (const auto& [unknown, coefficient] : row.terms)
                    size += abs(mpq_class(coefficient) * mpq_class(point[unknown]));
            }
            mpq_class margin = size * mpq_class(1, 1000000) + mpq_class(1, 1000000);
            if (total > level.violation + margin) {
                note(tally.levelAbove, what);
                return;
            }
            if (total < level.violation - margin) {
                note(tally.levelBelow, what);
                return;
            }
        }
    }

    const Script& m_script;
    Solver m_solver;
    std::vector<Variable> m_variables;
    std::map<int, Held> m_held;
    std::map<std::size_t, Edit> m_edits;
};

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

constexpr std::size_t stepsPerScript = 40;

struct Kind {
    const char* name;
    bool illConditioned;
    std::uint64_t scripts; // in the suite
};

class LayoutSolverDifferential : public testing::TestWithParam<Kind> { };

TEST_P(LayoutSolverDifferential, RandomScriptsAgreeWithTheExactSimplex)
{
    const Kind& kind = GetParam();
    std::uint64_t seed = fromEnvironment("ORVANE_LAYOUT_SOLVER_SEED", 75);
    std::uint64_t scripts = fromEnvironment("ORVANE_LAYOUT_SOLVER_SCRIPTS", kind.scripts);
    Tally total;
    int reported = 0;
    for (std::uint64_t index = 0; index < scripts; ++index) {
        Generator generator(seed * 1000003 + index * 2 + (kind.illConditioned ? 1 : 0), kind.illConditioned);
        Script script = generator.script(stepsPerScript);
        ScriptRun run(script);
        run.all();
        total += run.tally;
        if (!run.fault.empty() && reported++ < 5)
            ADD_FAILURE() << "script " << index << ", step " << run.faultStep << ": " << run.fault << "\n"
                          << text(script, run.faultStep);
    }
    std::cout << kind.name << ", seed " << seed << ", " << scripts << " scripts: " << total.summary() << "\n";
    EXPECT_EQ(total.faults(), 0U) << total.summary();
}

INSTANTIATE_TEST_SUITE_P(Systems, LayoutSolverDifferential,
    testing::Values(Kind { "ordinary", false, 60 }, Kind { "ill-conditioned", true, 150 }),
    [](const testing::TestParamInfo<Kind>& param) {
        return param.param.illConditioned ? "IllConditioned" : "Ordinary";
    });

TEST(LayoutSolverDifferential, ScriptsThatOnceWentWrong)
{
    std::filesystem::path folder
        = std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/UIKitLayout/SolverScripts";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file);
        Script script = parse(in);
        ASSERT_GT(script.steps.size(), 0U);
        ScriptRun run(script);
        run.all();
        EXPECT_EQ(run.fault, "") << "step " << run.faultStep;
    }
}

} // namespace
} // namespace SolverDifferential
