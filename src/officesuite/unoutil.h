#pragma once

#include "automationerror.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/uno/Sequence.hxx>

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <rtl/ustring.hxx>

#include <initializer_list>
#include <string>

namespace uno_util {

rtl::OUString toOUString(const std::string &utf8);
std::string toUtf8(const rtl::OUString &text);
// The file URL of a local path, made absolute against the working folder.
rtl::OUString fileUrl(const std::string &path);

// Arguments of a load, a store or an insert, by name.
com::sun::star::beans::PropertyValue property(const char *name,
                                              const com::sun::star::uno::Any &value);
com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue>
properties(std::initializer_list<com::sun::star::beans::PropertyValue> list);

// Runs one call into the suite, turning UNO exceptions into the automation error type.
// A bridge that went away (the suite crashed or was killed) reads as the suite having
// failed.
template<typename Call>
auto translated(const char *what, Call &&call) -> decltype(call())
{
    try {
        return call();
    } catch (const AutomationError &) {
        throw;
    } catch (const com::sun::star::lang::DisposedException &error) {
        // The bridge is gone: the suite ended (or is ending) under the call.
        throw AutomationError(AutomationErrors::ServerFailed,
                              std::string("LibreOffice went away while asked to ") + what + ": "
                                      + toUtf8(error.Message));
    } catch (const com::sun::star::uno::Exception &error) {
        throw AutomationError(AutomationErrors::ServerUnavailable,
                              std::string("LibreOffice could not ") + what + ": "
                                      + toUtf8(error.Message));
    }
}

} // namespace uno_util
