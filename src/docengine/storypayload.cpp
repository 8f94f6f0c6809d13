/*
 * Serializes a StoryPayload into one byte string and reads it back. Encoding writes the magic
 * prefix, then each field as an eight-byte length followed by its bytes; the rel and part lists
 * are each preceded by their count written as a decimal field. Decoding walks the same field order
 * with Reader and throws AutomationError as soon as a length or count does not fit.
 */
#include "storypayload.h"

#include "automationerror.h"

#include <cstdint>

namespace {

constexpr char magic[] = "FQSTORY1";

void put(std::string &out, const std::string &field)
{
    // The length is written low byte first, so a 300-byte field starts with 2C 01 and six zero
    // bytes.
    uint64_t size = field.size();
    for (int i = 0; i < 8; ++i)
        out.push_back(char((size >> (8 * i)) & 0xFF));
    out += field;
}

class Reader
{
public:
    explicit Reader(const std::string &bytes)
        : m_bytes(bytes)
    {
    }

    std::string take()
    {
        // m_pos never passes the end of the bytes, so subtracting before comparing cannot wrap
        // around the way m_pos + 8 could overflow.
        if (m_bytes.size() - m_pos < 8)
            damaged();
        uint64_t size = 0;
        for (int i = 0; i < 8; ++i)
            size |= uint64_t(static_cast<unsigned char>(m_bytes[m_pos + size_t(i)])) << (8 * i);
        m_pos += 8;
        // Checked against what remains, so a huge length read from foreign clipboard data throws
        // instead of reading past the end.
        if (size > m_bytes.size() - m_pos)
            damaged();
        std::string field = m_bytes.substr(m_pos, size_t(size));
        m_pos += size_t(size);
        return field;
    }

    size_t count()
    {
        const std::string text = take();
        // Only bare digits, at most nine of them, so std::stoul never sees a sign or space and the
        // value fits even a 32-bit unsigned long.
        if (text.empty() || text.size() > 9
            || text.find_first_not_of("0123456789") != std::string::npos)
            damaged();
        return size_t(std::stoul(text));
    }

    bool atEnd() const { return m_pos == m_bytes.size(); }

    [[noreturn]] static void damaged()
    {
        throw AutomationError(AutomationErrors::ClipboardEmpty,
                              "The clipboard holds damaged header or footer data; copy it again.");
    }

private:
    const std::string &m_bytes;
    size_t m_pos = 0;
};

} // namespace

std::string StoryPayload::encode() const
{
    std::string out = magic;
    put(out, storyXml);
    put(out, stylesXml);
    put(out, std::to_string(rels.size()));
    for (const Rel &rel : rels) {
        put(out, rel.id);
        put(out, rel.type);
        put(out, rel.target);
        put(out, rel.external ? "1" : "0");
    }
    put(out, std::to_string(parts.size()));
    for (const Part &part : parts) {
        put(out, part.name);
        put(out, part.contentType);
        put(out, part.bytes);
        put(out, part.relationshipsXml);
    }
    put(out, numberingXml);
    return out;
}

StoryPayload StoryPayload::decode(const std::string &bytes)
{
    if (bytes.compare(0, sizeof magic - 1, magic) != 0)
        Reader::damaged();
    // Reader keeps a reference to its bytes, so body has to outlive reader; both last until decode
    // returns.
    const std::string body = bytes.substr(sizeof magic - 1);
    Reader reader(body);
    StoryPayload payload;
    payload.storyXml = reader.take();
    payload.stylesXml = reader.take();
    for (size_t i = 0, n = reader.count(); i < n; ++i) {
        Rel rel;
        rel.id = reader.take();
        rel.type = reader.take();
        rel.target = reader.take();
        rel.external = reader.take() == "1";
        payload.rels.push_back(std::move(rel));
    }
    for (size_t i = 0, n = reader.count(); i < n; ++i) {
        Part part;
        part.name = reader.take();
        part.contentType = reader.take();
        part.bytes = reader.take();
        part.relationshipsXml = reader.take();
        payload.parts.push_back(std::move(part));
    }
    if (!reader.atEnd()) // payloads of earlier versions end with the parts
        payload.numberingXml = reader.take();
    return payload;
}
