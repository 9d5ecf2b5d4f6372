#pragma once

// A view that does work at the application's idle time (the editor views).
class CIdleView
{
public:
    virtual ~CIdleView() = default;
    virtual void OnIdleStep() = 0;
};
