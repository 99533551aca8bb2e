// The context a plug is read in; only the normal (current time) context exists here.
#pragma once

class MDGContext
{
public:
    MDGContext() = default;
    bool isNormal() const { return true; }

    static MDGContext fsNormal;
};
