/*
 * Turns UTF-8 typed text into lines of text, tab and break pieces, dropping undecodable bytes and
 * characters outside XML's range, and removes a last character byte-aware. decode validates one
 * sequence at a time, splitTypedText walks the input with it, and appendPiece merges neighbouring
 * text.
 */
#include "typedtext.h"

namespace {

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when invalid.
size_t decode(const std::string &text, size_t i, char32_t &codePoint)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, rather than read past the end.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, this holds the smallest value each length may encode; the check rejects
    // overlong forms such as C0 80 (which decodes to 0, below 0x80), values above 0x10FFFF and
    // UTF-16 surrogates.
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF
        || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
            || (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
}

void appendPiece(TypedLine &line, TypedPiece::Kind kind, const std::string &text = {})
{
    // Adjacent text merges into one piece, so a line alternates text with tabs and breaks.
    if (kind == TypedPiece::Text && !line.empty() && line.back().kind == TypedPiece::Text) {
        line.back().text += text;
        return;
    }
    line.push_back({kind, text});
}

} // namespace

std::vector<TypedLine> splitTypedText(const std::string &utf8)
{
    // Starts with one empty line, so empty input yields one empty paragraph, and each line break
    // adds one more.
    std::vector<TypedLine> lines(1);
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const size_t length = decode(utf8, i, c);
        // An invalid sequence is skipped one byte at a time, so decoding resumes at the very next
        // byte.
        if (length == 0) {
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // For CR LF, skipping the LF here plus i += length below consumes both bytes as one
            // break.
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else if (c == '\t') {
            appendPiece(lines.back(), TypedPiece::Tab);
        } else if (c == 0x0B || c == 0x0C) {
            appendPiece(lines.back(), TypedPiece::Break);
        } else if (isXmlCharacter(c)) {
            appendPiece(lines.back(), TypedPiece::Text, utf8.substr(i, length));
        }
        i += length;
    }
    return lines;
}

void dropLastCharacter(std::string &text)
{
    // Pops continuation bytes until it has popped a lead or ASCII byte: for "é" (C3 A9) it pops
    // A9, then C3, and stops.
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80)
            return;
    }
}
