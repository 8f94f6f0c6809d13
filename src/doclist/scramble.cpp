/*
 * Shifts each byte by the key byte at the same position, with the key repeating. Scrambling adds
 * and unscrambling subtracts, each wrapping within 1 to 255, and both call the event pump once per
 * byte.
 */
#include "scramble.h"

namespace {

enum class Direction { Scramble, Unscramble };

QByteArray shiftCodes(const QByteArray &text, const QByteArray &key, Direction direction,
                      EventPump &events)
{
    if (key.isEmpty())
        return text;
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        events.processPendingMessages();
        const int code = static_cast<unsigned char>(text.at(i));
        const int keyCode = static_cast<unsigned char>(key.at(i % key.size()));
        int shifted = 0;
        if (direction == Direction::Scramble) {
            // Example: code 200 with key code 100 gives 300, which wraps to 45; unscrambling 45
            // gives -55, which wraps back to 200.
            shifted = code + keyCode;
            if (shifted > 255)
                shifted -= 255;
        } else {
            shifted = code - keyCode;
            if (shifted < 1)
                shifted += 255;
        }
        result[i] = static_cast<char>(shifted);
    }
    return result;
}

} // namespace

QByteArray ScrambleText(const QByteArray &text, const QByteArray &key, EventPump &events)
{
    return shiftCodes(text, key, Direction::Scramble, events);
}

QByteArray UnscrambleText(const QByteArray &text, const QByteArray &key, EventPump &events)
{
    return shiftCodes(text, key, Direction::Unscramble, events);
}
