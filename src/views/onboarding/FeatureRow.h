#pragma once
// One line of the welcome page's feature list: an accent symbol in a 30-point column, then
// the feature's name over one line about it.
#include <QWidget>

class TextView;
class SymbolView;

class FeatureRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int iconColumnWidth = 30;

    FeatureRow(const QString &icon, const QString &title, const QString &description, QWidget *parent = nullptr);

    SymbolView *icon() const { return m_icon; }
    TextView *title() const { return m_title; }
    TextView *description() const { return m_description; }

private:
    SymbolView *m_icon;
    TextView *m_title;
    TextView *m_description;
};
