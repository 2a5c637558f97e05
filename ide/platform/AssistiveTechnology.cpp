#include "platform/AssistiveTechnology.h"

#include <Qsci/qsciscintilla.h>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <utility>

namespace {

// Insertions and deletions, with every flag that travels with them: the core passes a report on
// when any of its bits is in the mask, and QScintilla counts characters for each one passed on.
constexpr long TextChangeReports =
    QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT | QsciScintilla::SC_PERFORMED_USER |
    QsciScintilla::SC_PERFORMED_UNDO | QsciScintilla::SC_PERFORMED_REDO | QsciScintilla::SC_MULTISTEPUNDOREDO |
    QsciScintilla::SC_LASTSTEPINUNDOREDO | QsciScintilla::SC_MULTILINEUNDOREDO | QsciScintilla::SC_STARTACTION;

class AssistiveState final : public QAccessible::ActivationObserver {
public:
    static AssistiveState &Instance() {
        static AssistiveState state;
        return state;
    }

    void Follow(QsciScintilla *core) {
        m_cores.append(core);
        QObject::connect(core, &QObject::destroyed, [this, core] { m_cores.removeOne(core); });
        Apply(core);
    }

    void accessibilityActiveChanged(bool active) override {
        m_active = active;
        for (QsciScintilla *core : std::as_const(m_cores))
            Apply(core);
    }

private:
    AssistiveState() : m_active(QAccessible::isActive()) {
        // Qt asks about the most derived class first: this answers before QScintilla's own factory,
        // which answers for its base class.
        QAccessible::installFactory(&AssistiveState::Factory);
        QAccessible::installActivationObserver(this);
    }
    ~AssistiveState() override { QAccessible::removeActivationObserver(this); }

    // While nothing reads it, a core is described as a plain editable widget, which tracks nothing.
    static QAccessibleInterface *Factory(const QString &className, QObject *object) {
        const AssistiveState &state = Instance();
        if (state.m_active || className != QLatin1String("QsciScintilla") ||
            !state.m_cores.contains(static_cast<QsciScintilla *>(object)))
            return nullptr;
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
    }

    void Apply(QsciScintilla *core) const {
        const long mask = core->SendScintilla(QsciScintilla::SCI_GETMODEVENTMASK);
        const long wanted = m_active ? mask | TextChangeReports : mask & ~TextChangeReports;
        core->SendScintilla(QsciScintilla::SCI_SETMODEVENTMASK, static_cast<unsigned long>(wanted));
        // Qt keeps the description made first, often while the widget was still being built: drop
        // it so that the next question gets the one for the new state.
        if (QAccessibleInterface *described = QAccessible::queryAccessibleInterface(core))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
    }

    bool m_active;
    QList<QsciScintilla *> m_cores;
};

} // namespace

void FollowAssistiveTechnology(QsciScintilla *core) { AssistiveState::Instance().Follow(core); }
