/*
 * Gives the program's own runtime failures the same number-and-description shape as automation
 * errors. currentFailure maps any exception in flight onto that shape for the Error report.
 */
#include "failure.h"

#include "automationerror.h"

#include <exception>
#include <new>

RuntimeFailure::RuntimeFailure(long number, const std::string &description)
    : std::runtime_error(description)
    , m_number(number)
{
}

RuntimeFailure RuntimeFailure::typeMismatch()
{
    return RuntimeFailure(13, "Type mismatch");
}

RuntimeFailure RuntimeFailure::objectNotSet()
{
    return RuntimeFailure(91, "Object variable or With block variable not set");
}

Failure currentFailure()
{
    try {
        // Rethrowing the active exception lets the catch order classify it. Automation and runtime
        // failures keep their own numbers, out of memory becomes 7, and any other exception
        // becomes 51. Without an active exception, this throw calls std::terminate.
        throw;
    } catch (const AutomationError &error) {
        return {error.number(), QString::fromStdString(error.description())};
    } catch (const RuntimeFailure &failure) {
        return {failure.number(), QString::fromStdString(failure.what())};
    } catch (const std::bad_alloc &) {
        return {7, QStringLiteral("Out of memory")};
    } catch (const std::exception &error) {
        return {51, QString::fromStdString(error.what())};
    } catch (...) {
        return {51, QStringLiteral("Internal error")};
    }
}
