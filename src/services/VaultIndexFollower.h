#pragma once
// Keeps the search index on the stored vault folder. Once a change of the vault setting has
// settled, an existing folder other than the indexed one is built; a stored vault that is not a
// usable folder empties the index with the reason, so that no search or status still speaks for
// a folder the user has left. GUI thread only.
#include <QObject>
#include <QTimer>
#include <chrono>

class SettingsService;
class TagIndexService;

class VaultIndexFollower : public QObject {
    Q_OBJECT
public:
    // Long enough for the prefixes typed on the way ("/", "/home") and a clear-then-paste.
    static constexpr std::chrono::milliseconds settleDelay {800};

    VaultIndexFollower(SettingsService &settings, TagIndexService &tagIndex, QObject *parent = nullptr);

    bool isFollowPending() const { return m_settleTimer.isActive(); }
    // Brings the index to the stored vault now.
    void follow();

private:
    SettingsService &m_settings;
    TagIndexService &m_tagIndex;
    QTimer m_settleTimer;
};
