/*
 * SeededRandom seeds its engine from the clock in milliseconds; ScriptedRandom returns preset
 * values in order and aborts the program when they run out.
 */
#include "platform/Random.h"

#include <QDateTime>
#include <QtGlobal>

SeededRandom::SeededRandom()
    : m_engine(static_cast<unsigned long long>(QDateTime::currentMSecsSinceEpoch())) {}

double ScriptedRandom::next() {
    if (m_index >= m_values.size())
        qFatal("ScriptedRandom: the script of %zu values ran dry", m_values.size());
    return m_values[m_index++];
}
