#pragma once
// A failure that carries a run-time error number, for the few
// procedures whose convention is "report any error and go on": they catch it
// at their own level, show the error box and continue with their next step.

#include <stdexcept>

namespace mainwindow {

class RunTimeError : public std::runtime_error {
public:
    explicit RunTimeError(int number)
        : std::runtime_error("run-time error")
        , m_number(number)
    {}
    int number() const { return m_number; }

private:
    int m_number;
};

} // namespace mainwindow
