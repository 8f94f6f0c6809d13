#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// A failure of the program's own runtime (a conversion, an object that is not there), as
// opposed to one the word processor reports. Carries a number and a description like an
// AutomationError, so both read the same in the Error report.
class RuntimeFailure : public std::runtime_error
{
public:
    RuntimeFailure(long number, const std::string &description);

    long number() const noexcept { return m_number; }

    // 13: a text that cannot be converted to the wanted type.
    static RuntimeFailure typeMismatch();
    // 91: a member was called on an object that does not exist.
    static RuntimeFailure objectNotSet();

private:
    long m_number;
};

// A caught failure, whatever raised it.
struct Failure
{
    long number = 0;
    QString description;
};

// Describes the exception being handled. Call only from inside a catch block.
Failure currentFailure();
