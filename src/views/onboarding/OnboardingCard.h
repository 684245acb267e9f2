#pragma once
// A rounded panel of the wizard's pages on the control background. A tinted card (the login
// card while launch at login is on) shows the accent colour at 0.1 with an accent outline at
// 0.3 instead; the change fades over 0.15 s like the check box that drives it.
#include <QWidget>

class ValueTransition;

class OnboardingCard : public QWidget {
    Q_OBJECT
public:
    OnboardingCard(int cornerRadius, QWidget *parent = nullptr);

    bool isTinted() const { return m_tinted; }
    void setTinted(bool tinted);
    // What the card shows at rest, for the state it is in.
    QColor fillColor() const;
    QColor outlineColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_cornerRadius;
    bool m_tinted = false;
    ValueTransition *m_tint;
};
