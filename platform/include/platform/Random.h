#pragma once

#include <cstddef>
#include <random>
#include <vector>

// The uniform source r in [0, 1) behind every random draw of a program, seeded
// once at start-up. Tests replace it with a seeded or a scripted source.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

class SeededRandom final : public RandomSource {
public:
    // Seeds from the clock.
    SeededRandom();
    explicit SeededRandom(unsigned long long seed)
        : m_engine(seed) {}
    double next() override { return m_distribution(m_engine); }

private:
    std::mt19937_64 m_engine;
    std::uniform_real_distribution<double> m_distribution{0.0, 1.0};
};

// Test hook: returns the given values in turn. Asking for more values than the
// script holds is a fault of the test; it ends the test run with a message
// (qFatal) instead of repeating a value, which could make a draw that wants
// distinct positions loop for ever.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values)
        : m_values(std::move(values)) {}
    double next() override;

    // Values not asked for yet.
    std::size_t remaining() const { return m_values.size() - m_index; }

private:
    std::vector<double> m_values;
    std::size_t m_index = 0;
};
