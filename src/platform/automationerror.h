#pragma once

#include <stdexcept>
#include <string>

// The one failure type of the word-processor automation interface: a number and a
// description, as an automation server reports them. Callers show both to the user.
class AutomationError : public std::runtime_error
{
public:
    AutomationError(long number, std::string description)
        : std::runtime_error(description)
        , m_number(number)
        , m_description(std::move(description))
    {
    }

    long number() const noexcept { return m_number; }
    const std::string &description() const noexcept { return m_description; }

private:
    long m_number;
    std::string m_description;
};

// Error numbers raised by the embedded engine. They follow the automation server's
// conventions where one exists, so messages read the same whichever server answers.
namespace AutomationErrors {
constexpr long TypeMismatch = 13;
constexpr long BadArgument = 5;
constexpr long FileNotFound = 5174;
constexpr long NotADocument = 5792;
constexpr long Encrypted = 5408;
constexpr long UnsupportedFormat = 5121;
constexpr long WrongPassword = 5485;
constexpr long SaveFailed = 5096;
constexpr long ReadOnlyTarget = 5155;
constexpr long NoActiveDocument = 4248;
constexpr long ValueOutOfRange = 5149;
constexpr long ClipboardEmpty = 4605;
constexpr long ServerUnavailable = 429;
// The server died, or hung and was stopped, during a call ("The remote procedure call
// failed"): the document it worked on was left as it was.
constexpr long ServerFailed = -2147023170;
} // namespace AutomationErrors
