#pragma once
// One line of the welcome page's feature list: an accent symbol in a 30-point column, then
// the feature's name over one line about it.
#include <QWidget>

class OnboardingLabel;
class SymbolView;

class FeatureRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int iconColumnWidth = 30;

    FeatureRow(const QString &icon, const QString &title, const QString &description, QWidget *parent = nullptr);

    SymbolView *icon() const { return m_icon; }
    OnboardingLabel *title() const { return m_title; }
    OnboardingLabel *description() const { return m_description; }

private:
    SymbolView *m_icon;
    OnboardingLabel *m_title;
    OnboardingLabel *m_description;
};
