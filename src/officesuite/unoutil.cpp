/*
 * Converts text between UTF-8 and UNO strings and builds the file URLs and named argument
 * sequences that load, store and insert calls take.
 */
#include "unoutil.h"

#include <osl/file.hxx>

#include <filesystem>

namespace uno_util {

rtl::OUString toOUString(const std::string &utf8)
{
    // The length is passed explicitly, so embedded NUL bytes are kept.
    return rtl::OUString(utf8.data(), sal_Int32(utf8.size()), RTL_TEXTENCODING_UTF8);
}

std::string toUtf8(const rtl::OUString &text)
{
    const rtl::OString bytes = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
    return std::string(bytes.getStr(), std::size_t(bytes.getLength()));
}

rtl::OUString fileUrl(const std::string &path)
{
    std::error_code error;
    // The error-code overload never throws; if the path cannot be made absolute it is used as
    // given.
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        absolute = path;
    rtl::OUString url;
    // lexically_normal drops "." and ".." parts, for example "a/./b/../c.docx" becomes "a/c.docx".
    osl::FileBase::getFileURLFromSystemPath(toOUString(absolute.lexically_normal().string()), url);
    return url;
}

com::sun::star::beans::PropertyValue property(const char *name,
                                              const com::sun::star::uno::Any &value)
{
    com::sun::star::beans::PropertyValue result;
    // createFromAscii expects the name in ASCII.
    result.Name = rtl::OUString::createFromAscii(name);
    result.Value = value;
    return result;
}

com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue>
properties(std::initializer_list<com::sun::star::beans::PropertyValue> list)
{
    // Sized to the list first, then filled in the list's order.
    com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue> result(
            sal_Int32(list.size()));
    com::sun::star::beans::PropertyValue *out = result.getArray();
    for (const com::sun::star::beans::PropertyValue &value : list)
        *out++ = value;
    return result;
}

} // namespace uno_util
