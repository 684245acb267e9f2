#pragma once
// One instance of a service that the application object owns as a member: built in place,
// it is what the service's shared() answers for as long as it lives. Tests build their own
// instances and hand them on, so that shared() is not reached without an application.
#include <QtGlobal>
#include <utility>

template<typename Service> class SharedInstance {
public:
    template<typename... Arguments>
    explicit SharedInstance(Arguments &&...arguments)
        : m_service(std::forward<Arguments>(arguments)...)
    {
        Q_ASSERT(!s_current);
        s_current = &m_service;
    }
    ~SharedInstance() { s_current = nullptr; }
    SharedInstance(const SharedInstance &) = delete;
    SharedInstance &operator=(const SharedInstance &) = delete;

    Service &operator*() { return m_service; }
    Service *operator->() { return &m_service; }

    static Service &current()
    {
        if (!s_current)
            qFatal("%s: no application object owns the service", Q_FUNC_INFO);
        return *s_current;
    }

private:
    Service m_service;
    static inline Service *s_current = nullptr;
};
