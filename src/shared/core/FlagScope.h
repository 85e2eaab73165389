#pragma once
// Sets a flag for the life of the object and puts its old value back, on
// every way out of the scope. The flag must outlive the object.

namespace shared {

class FlagScope {
public:
    FlagScope(bool &flag, bool value)
        : m_flag(&flag)
        , m_old(flag)
    {
        flag = value;
    }
    // No flag: the scope does nothing.
    FlagScope(bool *flag, bool value)
        : m_flag(flag)
        , m_old(flag && *flag)
    {
        if (flag)
            *flag = value;
    }
    ~FlagScope()
    {
        if (m_flag)
            *m_flag = m_old;
    }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool *m_flag;
    bool m_old;
};

} // namespace shared
