#pragma once

#include <QString>

// What a path held at one moment, kept so that it can be put back: a document whose
// footer step refuses it must not keep a header written moments before, alone.
class RestorePoint
{
public:
    virtual ~RestorePoint() = default;

    // Puts back what the path held when the point was made: the kept file, or no file at
    // all. False when nothing could be kept (the path then stays as it is now).
    virtual bool restore() = 0;
};
