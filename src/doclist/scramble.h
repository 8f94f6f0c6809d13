#pragma once

#include "intakeservices.h"

#include <QByteArray>

// A reversible scramble of single-byte codes with a repeating key: each code is shifted up
// by the key's code, wrapping from 255 round to 1, so a scrambled text never holds a zero.
// UnscrambleText(ScrambleText(t, k), k) gives back every text of codes 1 to 255. Both let
// the user interface handle pending events as they go; an empty key changes nothing.
QByteArray ScrambleText(const QByteArray &text, const QByteArray &key, EventPump &events);
QByteArray UnscrambleText(const QByteArray &text, const QByteArray &key, EventPump &events);
