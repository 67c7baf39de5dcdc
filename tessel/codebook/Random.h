#pragma once

#include <random>
#include <vector>

// The uniform source r in [0, 1) behind every random draw of the program,
// seeded once at start-up. Tests script the values.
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

// Test hook: returns the given values in turn, then repeats the last one.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values)
        : m_values(std::move(values)) {}
    double next() override {
        if (m_values.empty())
            return 0.0;
        const double v = m_values[m_index < m_values.size() ? m_index : m_values.size() - 1];
        ++m_index;
        return v;
    }

private:
    std::vector<double> m_values;
    size_t m_index = 0;
};
