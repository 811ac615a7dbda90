/*
 * Builds Qt dialogs from named templates laid out in dialog units and lets callers drive them by
 * control id. build_dialog looks up the template, fixes the font and base units, then has
 * make_control create the widgets and files them by id in the dialog's map. Button clicks, list
 * double clicks, timers, resizing and cancelling all go through KxDialog::send to the dialog's one
 * procedure. A modal dialog lives inside run_modal_dialog, while a modeless one is tied to a
 * handle held by the caller, which empties when the dialog ends. The access functions look the id
 * up again on each call and do nothing, or return a neutral value, when it has no widget of a
 * fitting kind.
 */
#include "host/qt/dialog_layer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QTimer>
#include <algorithm>

#include "host/qt/dialog_template.h"

// Control styles a template may name:
//   edit: "number" (digits only), "right", "read_only", "upper_case"
//   static: "right", "center" (left otherwise)
//   list box: "vertical_scroll" (a bar when the lines do not fit), "no_selection",
//             "extended_selection", "one_line", "use_tabstops" (expands tabs),
//             "no_integral_height" (keeps the template's height exactly)
//   any: "disabled"
// Dialog styles: "caption", "system_menu", "sizing" (resizable), "modal_frame",
//   "no_dialog_keys" (Enter and Escape do nothing; the close box still cancels).

KxDialog::KxDialog(QWidget* owner, DialogProcedure procedure_)
    : QDialog(owner), procedure(std::move(procedure_))
{
}

// The handle is cleared only while it still names this dialog, since it may already be empty or
// hold a successor. It must outlive the dialog, which keeps its address.
KxDialog::~KxDialog()
{
    if (handle != nullptr && *handle == this) *handle = nullptr;
}

// A true result means the procedure has handled the message. reject relies on this to decide
// whether to close the dialog itself.
bool KxDialog::send(DialogMessage message, int id, int notification)
{
    if (!procedure) return false;
    return procedure(*this, message, id, notification);
}

// QDialog comes here for Escape and for the close box. The procedure sees the cancel command first
// and keeps the dialog open by returning true, unless it ends the dialog itself.
void KxDialog::reject()
{
    // The procedure may destroy the dialog while handling the command, so the guard is checked
    // before this object is touched again.
    QPointer<KxDialog> self(this);
    if (send(DIALOG_COMMAND, DIALOG_CANCEL)) return;
    if (self) end_dialog(*this, DIALOG_CANCEL);
}

void KxDialog::keyPressEvent(QKeyEvent* event)
{
    // A window that is not a dialog to the message loop takes no Enter or Escape.
    const int key = event->key();
    // Accepting the event stops it from travelling on to the parent widget. Other keys reach
    // QDialog as usual.
    if (!dialog_keys && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Qt holds back the resize event of a hidden widget until it is shown, so the first DIALOG_SIZE
// normally comes after DIALOG_INIT, which both opening functions send before showing.
void KxDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    send(DIALOG_SIZE, 0);
}

// A horizontal unit is a quarter of the base width, and adding 2 before the division rounds to the
// nearest pixel. With base_x 7, 50 units give (350 + 2) / 4 = 88.
int dialog_units_to_x(int units, int base_x)
{
    return (units * base_x + 2) / 4;
}
// A vertical unit is an eighth of the base height, rounded the same way. With base_y 13, 14 units
// give (182 + 4) / 8 = 23.
int dialog_units_to_y(int units, int base_y)
{
    return (units * base_y + 4) / 8;
}

// base_x is the average width of the 52 letters, rounded to a whole pixel: dividing by 26 gives
// twice the average, and the last step halves it. A string 338 pixels wide gives 13, then (13 + 1)
// / 2 = 7.
void dialog_base_units(const QFont& font, int& base_x, int& base_y)
{
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    base_x = (letters / 26 + 1) / 2;
    base_y = metrics.height();
}

namespace {

// The top margin leaves half a line above the frame, where the title is placed. Its
// window-coloured background hides the piece of border behind the letters.
const char* const GROUP_BOX_STYLE =
    "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
    " left: 6px; padding: 0 2px; background-color: palette(window); }";

// Dynamic property that keeps a list's pixel height as the template gave it, before it was shrunk
// to whole lines, so that fitting can start afresh after a font change.
const char* const TEMPLATE_HEIGHT = "kx_template_height";
// Dynamic property with a list's tab distance in dialog units. The delegate reads it at each
// paint.
const char* const TAB_STOP_UNITS = "kx_tab_stop_units";
// With four units to the base width, this puts a stop every eight average letters.
constexpr int DEFAULT_TAB_STOP_UNITS = 32;

// Draws a list line with its tabs expanded to stops a number of dialog units
// apart, the units taken from the list's own font (a list in a fixed-pitch font
// gets stops that match its characters).
class TabStopDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the line with its text removed, which keeps the native background, selection
    // and focus marks, and the text is then painted on top with its own tab stops.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        // The text area is taken while the item still has its text, because a style may use the
        // text to work it out.
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const QString text = item.text;
        item.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        int units = DEFAULT_TAB_STOP_UNITS;
        if (widget != nullptr && widget->property(TAB_STOP_UNITS).isValid())
            units = widget->property(TAB_STOP_UNITS).toInt();
        // item.font already includes a font set on the single line, so the stops follow the
        // letters really drawn. At base_x 7 the default of 32 units becomes (224 + 2) / 4 = 56
        // pixels.
        int base_x = 0, base_y = 0;
        dialog_base_units(item.font, base_x, base_y);
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setTabStopDistance(std::max(1, dialog_units_to_x(units, base_x)));

        // Disabled takes precedence over active, and a list in a window without the focus uses the
        // inactive colours, so the text suits the background the style has just drawn.
        const QPalette::ColorGroup group =
            !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (item.state & QStyle::State_Active) ? QPalette::Active
                                                  : QPalette::Inactive;
        const QPalette::ColorRole role =
            (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        // The view uses the same painter for the lines that follow, so clip, font and pen must be
        // restored. The clip keeps a long unwrapped line inside its area.
        painter->save();
        painter->setClipRect(area);
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, role));
        painter->drawText(QRectF(area), text, layout);
        painter->restore();
    }
};

void use_tab_stops(QListWidget* list)
{
    // The test makes repeated calls harmless. The list is the delegate's parent because
    // setItemDelegate does not take ownership.
    if (dynamic_cast<TabStopDelegate*>(list->itemDelegate()) == nullptr)
        list->setItemDelegate(new TabStopDelegate(list));
}

// A list box shows whole lines only: its height shrinks to a multiple of its line
// height, which the layouts count on where one list ends where the next begins.
void fit_list_height(QListWidget* list)
{
    // Working from the stored height rather than the current one keeps repeated calls from
    // shrinking the list further. A list that keeps its exact height has no such property, reads
    // as 0 and is left alone.
    const int height = list->property(TEMPLATE_HEIGHT).toInt();
    if (height <= 0) return;
    // A temporary line gives even an empty list something to measure. takeItem hands the line back
    // to the caller, who must delete it.
    list->addItem("X");
    const int line = std::max(1, list->sizeHintForRow(0));
    delete list->takeItem(list->count() - 1);
    const int frame = 2 * list->frameWidth();
    const int lines = std::max(1, (height - frame) / line);
    list->resize(list->width(), std::min(height, lines * line + frame));
}

// Reads base_x, base_y and dialog_keys, so these must be set on the dialog beforehand. The caller
// passes the same radio_groups for all controls of one dialog. Qt's default tab order follows
// creation, and so the order in the template.
QWidget* make_control(KxDialog& dialog, const ControlTemplate& control,
                      std::map<std::string, QButtonGroup*>& radio_groups)
{
    const QString text = QString::fromUtf8(control.text.c_str());
    const int id = control.id;
    QWidget* widget = nullptr;
    switch (control.kind) {
    case CONTROL_GROUP_BOX: {
        // The title sits on the frame's top line, as on the machine's host of old.
        auto* box = new QGroupBox(text, &dialog);
        box->setStyleSheet(GROUP_BOX_STYLE);
        widget = box;
        break;
    }
    case CONTROL_PUSH_BUTTON:
    case CONTROL_DEFAULT_BUTTON: {
        auto* button = new QPushButton(text, &dialog);
        // A button with the focus is the one Enter presses, the template's default
        // button otherwise; without dialog keys Enter presses none.
        button->setDefault(control.kind == CONTROL_DEFAULT_BUTTON && dialog.dialog_keys);
        // Needs setting explicitly, as a push button inside a QDialog starts with autoDefault on.
        button->setAutoDefault(dialog.dialog_keys);
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         [&dialog, id] { dialog.send(DIALOG_COMMAND, id); });
        widget = button;
        break;
    }
    case CONTROL_CHECK_BOX: {
        auto* box = new QCheckBox(text, &dialog);
        // clicked is raised by the user's action and not by setChecked, so check_control changes a
        // box without sending a command back to the procedure. Radio buttons work the same way.
        QObject::connect(box, &QCheckBox::clicked, &dialog,
                         [&dialog, id] { dialog.send(DIALOG_COMMAND, id); });
        widget = box;
        break;
    }
    case CONTROL_RADIO_BUTTON: {
        auto* radio = new QRadioButton(text, &dialog);
        // All radio buttons share the dialog as parent, so Qt's automatic exclusion would join
        // them into one set. The button groups keep the template's groups apart instead.
        radio->setAutoExclusive(false);
        // The reference points into the map: the first button of a group finds a null entry and
        // fills it, and later ones join that group. The dialog owns the group, which therefore
        // outlives the map.
        QButtonGroup*& group = radio_groups[control.group];
        if (group == nullptr) {
            group = new QButtonGroup(&dialog);
            group->setExclusive(true);
        }
        group->addButton(radio);
        QObject::connect(radio, &QRadioButton::clicked, &dialog,
                         [&dialog, id] { dialog.send(DIALOG_COMMAND, id); });
        widget = radio;
        break;
    }
    case CONTROL_EDIT: {
        auto* edit = new QLineEdit(text, &dialog);
        // The validator limits what the user types, but setText bypasses it, so set_control_text
        // can still put other characters in the field.
        if (has_style(control.styles, "number"))
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        if (has_style(control.styles, "right")) edit->setAlignment(Qt::AlignRight);
        if (has_style(control.styles, "read_only")) edit->setReadOnly(true);
        if (has_style(control.styles, "upper_case")) {
            // textEdited is not raised by setText, so the handler does not call itself. setText
            // moves the cursor to the end, and without restoring it, typing in the middle of the
            // text would jump there.
            QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
                const int cursor = edit->cursorPosition();
                edit->setText(typed.toUpper());
                edit->setCursorPosition(cursor);
            });
        }
        widget = edit;
        break;
    }
    case CONTROL_STATIC: {
        auto* label = new QLabel(text, &dialog);
        Qt::Alignment alignment = Qt::AlignLeft;
        if (has_style(control.styles, "right")) alignment = Qt::AlignRight;
        if (has_style(control.styles, "center")) alignment = Qt::AlignHCenter;
        label->setAlignment(alignment | Qt::AlignTop);
        label->setWordWrap(true);
        // Without this, Qt would guess the format and could interpret text that looks like markup
        // instead of showing it.
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
    }
    case CONTROL_LIST_BOX: {
        auto* list = new QListWidget(&dialog);
        // With neither style the list keeps Qt's single selection, and no_selection wins if both
        // are named. list_select adapts to the mode chosen here.
        if (has_style(control.styles, "no_selection"))
            list->setSelectionMode(QAbstractItemView::NoSelection);
        else if (has_style(control.styles, "extended_selection"))
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setVerticalScrollBarPolicy(has_style(control.styles, "vertical_scroll")
                                             ? Qt::ScrollBarAsNeeded
                                             : Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (has_style(control.styles, "use_tabstops")) use_tab_stops(list);
        list->setUniformItemSizes(true);
        QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog,
                         [&dialog, id, list](QListWidgetItem* item) {
                             // Makes the clicked line current before the message goes out, so that
                             // list_current gives the right row in the procedure, and leaves the
                             // selection as it is.
                             list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
                             dialog.send(DIALOG_COMMAND, id, NOTIFY_DOUBLE_CLICK);
                         });
        widget = list;
        break;
    }
    }
    if (has_style(control.styles, "disabled")) widget->setEnabled(false);
    widget->setGeometry(dialog_units_to_x(control.x, dialog.base_x),
                        dialog_units_to_y(control.y, dialog.base_y),
                        dialog_units_to_x(control.width, dialog.base_x),
                        dialog_units_to_y(control.height, dialog.base_y));
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        if (!has_style(control.styles, "no_integral_height")) {
            // Must come after setGeometry and before the fitting, while the widget still has its
            // full template height.
            list->setProperty(TEMPLATE_HEIGHT, widget->height());
            fit_list_height(list);
        }
    }
    return widget;
}

// Gives null both for an unknown id and for a widget of another kind, so callers need a single
// test.
template <typename Widget> Widget* control_as(KxDialog& dialog, int id)
{
    return qobject_cast<Widget*>(dialog_control(dialog, id));
}

} // namespace

// Returns null for an unknown template name. The new dialog is still hidden and has not received
// DIALOG_INIT; the two opening functions see to both.
KxDialog* build_dialog(const std::string& name, QWidget* owner, DialogProcedure procedure)
{
    const DialogTemplate* layout = find_dialog_template(name);
    if (layout == nullptr) return nullptr;
    auto* dialog = new KxDialog(owner, std::move(procedure));
    dialog->setObjectName(QString::fromStdString(name));
    QFont font(QString::fromStdString(layout->font), layout->font_points);
    font.setStyleHint(QFont::SansSerif);
    dialog->setFont(font);
    // The font, the base units and dialog_keys have to be settled before the loop below, because
    // make_control uses them for geometry and buttons.
    dialog_base_units(font, dialog->base_x, dialog->base_y);
    dialog->dialog_keys = !has_style(layout->styles, "no_dialog_keys");

    // CustomizeWindowHint turns off the default title bar buttons, so a close box is requested
    // only for a template with a system menu.
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (has_style(layout->styles, "system_menu"))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    dialog->setWindowFlags(flags);
    dialog->setSizeGripEnabled(false);

    std::map<std::string, QButtonGroup*> radio_groups;
    std::vector<QWidget*> group_boxes;
    for (const ControlTemplate& control : layout->controls) {
        QWidget* widget = make_control(*dialog, control, radio_groups);
        // Controls with a negative id are shown but cannot be looked up. If an id occurs twice,
        // the later widget is the one found.
        if (control.id >= 0) dialog->controls[control.id] = widget;
        if (control.kind == CONTROL_GROUP_BOX) group_boxes.push_back(widget);
    }
    // A group box is a frame drawn behind the controls it surrounds.
    for (QWidget* box : group_boxes)
        box->lower();

    const QSize size(dialog_units_to_x(layout->width, dialog->base_x),
                     dialog_units_to_y(layout->height, dialog->base_y));
    if (has_style(layout->styles, "sizing")) {
        dialog->resize(size);
    } else {
        dialog->setFixedSize(size);
    }
    // The template's position is relative to the owner, while move on a top-level window expects
    // screen coordinates. Without an owner the position is used as a screen position.
    QPoint origin(dialog_units_to_x(layout->x, dialog->base_x),
                  dialog_units_to_y(layout->y, dialog->base_y));
    // Measured from the owner's inside: for the main window, below its menu bar.
    if (auto* window = qobject_cast<QMainWindow*>(owner); window && window->centralWidget())
        origin = window->centralWidget()->mapToGlobal(origin);
    else if (owner != nullptr)
        origin = owner->mapToGlobal(origin);
    dialog->move(origin);
    return dialog;
}

// Blocks until the dialog ends and returns the result given to end_dialog, or -1 when there is no
// such template. DIALOG_INIT goes out before exec, so the procedure can fill the controls before
// they appear.
int run_modal_dialog(const std::string& name, QWidget* owner, DialogProcedure procedure)
{
    KxDialog* dialog = build_dialog(name, owner, std::move(procedure));
    if (dialog == nullptr) return -1;
    // The dialog may be destroyed while exec runs, for instance along with its owner. The guard
    // then turns null and prevents a second delete.
    QPointer<KxDialog> guard(dialog);
    dialog->setModal(true);
    dialog->send(DIALOG_INIT, 0);
    const int result = dialog->exec();
    if (guard) delete guard.data();
    return result;
}

// At most one dialog exists per handle: if one is already open it is returned as it is, and the
// new procedure is not used. The dialog stores the handle's address, so the variable must live at
// least as long as the dialog.
KxDialog* open_modeless_dialog(const std::string& name, QWidget* owner, DialogProcedure procedure,
                               KxDialog*& handle)
{
    if (handle != nullptr) return handle;
    KxDialog* dialog = build_dialog(name, owner, std::move(procedure));
    if (dialog == nullptr) return nullptr;
    dialog->setModal(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Both links are set before DIALOG_INIT, so the procedure can already use the handle, and an
    // end_dialog called from there can empty it.
    handle = dialog;
    dialog->handle = &handle;
    dialog->send(DIALOG_INIT, 0);
    // If the procedure ended the dialog during DIALOG_INIT, the handle no longer matches: nothing
    // is shown, and the caller gets the handle's present value.
    if (handle == dialog) dialog->show();
    return handle;
}

// For a modal dialog, done makes exec return the result, and run_modal_dialog then deletes the
// object. A modeless dialog has nobody waiting, so its result is dropped and it disposes of
// itself.
void end_dialog(KxDialog& dialog, int result)
{
    if (dialog.isModal()) {
        dialog.done(result);
        return;
    }
    // The handle empties at once, so that the next open command creates a new one.
    if (dialog.handle != nullptr && *dialog.handle == &dialog) *dialog.handle = nullptr;
    // Cuts the link to the caller's variable, which may hold a new dialog by the time this one is
    // destroyed.
    dialog.handle = nullptr;
    dialog.hide();
    // Deletion waits for the event loop, because this call often comes from the dialog's own
    // procedure, with its signal handlers still running.
    dialog.deleteLater();
}

QWidget* dialog_control(KxDialog& dialog, int id)
{
    const auto found = dialog.controls.find(id);
    return found == dialog.controls.end() ? nullptr : found->second;
}

void set_dialog_title(KxDialog& dialog, const char* text)
{
    dialog.setWindowTitle(QString::fromUtf8(text));
}

// The QAbstractButton branch covers push buttons, check boxes and radio buttons. A list box or an
// unknown id is ignored.
void set_control_text(KxDialog& dialog, int id, const char* text)
{
    const QString value = QString::fromUtf8(text);
    QWidget* widget = dialog_control(dialog, id);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(value);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(value);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(value);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        box->setTitle(value);
}

// Returns UTF-8, and an empty string for a list box or an unknown id.
std::string control_text(KxDialog& dialog, int id)
{
    QWidget* widget = dialog_control(dialog, id);
    QString value;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        value = button->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        value = edit->text();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        value = label->text();
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        value = box->title();
    return value.toStdString();
}

// Reads leading digits only, so "27x" goes 2, then 2 * 10 + 7 = 27, and stops at the x. Empty
// text, or text starting with a sign or a space, gives 0.
unsigned control_number(KxDialog& dialog, int id)
{
    unsigned value = 0;
    for (char c : control_text(dialog, id)) {
        if (c < '0' || c > '9') break;
        value = value * 10 + unsigned(c - '0');
    }
    return value;
}

void set_control_number(KxDialog& dialog, int id, unsigned value)
{
    set_control_text(dialog, id, std::to_string(value).c_str());
}

// Checking a grouped radio button clears the others through its group. Clearing one can leave the
// whole group without a checked button until the next choice.
void check_control(KxDialog& dialog, int id, bool checked)
{
    if (auto* button = control_as<QAbstractButton>(dialog, id)) {
        // An exclusive group refuses to clear its checked button; step out of it.
        QButtonGroup* group = button->group();
        if (group != nullptr && !checked) group->setExclusive(false);
        button->setChecked(checked);
        if (group != nullptr && !checked) group->setExclusive(true);
    }
}

bool control_checked(KxDialog& dialog, int id)
{
    auto* button = control_as<QAbstractButton>(dialog, id);
    return button != nullptr && button->isChecked();
}

// The range includes both ends, and ids without a button are skipped. With first 10, last 13 and
// id 12, buttons 10, 11 and 13 are cleared and then 12 is checked.
void check_radio_button(KxDialog& dialog, int first, int last, int id)
{
    for (int other = first; other <= last; ++other)
        if (other != id) check_control(dialog, other, false);
    check_control(dialog, id, true);
}

void enable_control(KxDialog& dialog, int id, bool enabled)
{
    if (QWidget* widget = dialog_control(dialog, id)) widget->setEnabled(enabled);
}

// A new font changes the line height, so a list is fitted again from its template height. With
// height 100 and frame 2, lines of 20 pixels instead of 15 leave 4 lines and a height of 82.
void set_control_font(KxDialog& dialog, int id, const QFont& font)
{
    QWidget* widget = dialog_control(dialog, id);
    if (widget == nullptr) return;
    widget->setFont(font);
    if (auto* list = qobject_cast<QListWidget*>(widget)) fit_list_height(list);
}

void list_clear(KxDialog& dialog, int id)
{
    if (auto* list = control_as<QListWidget>(dialog, id)) list->clear();
}

// Appends at the end and returns the new line's index, or -1 if the id is not a list.
int list_add(KxDialog& dialog, int id, const char* text)
{
    auto* list = control_as<QListWidget>(dialog, id);
    if (list == nullptr) return -1;
    list->addItem(QString::fromUtf8(text));
    return list->count() - 1;
}

int list_count(KxDialog& dialog, int id)
{
    auto* list = control_as<QListWidget>(dialog, id);
    return list == nullptr ? 0 : list->count();
}

std::string list_text(KxDialog& dialog, int id, int index)
{
    auto* list = control_as<QListWidget>(dialog, id);
    if (list == nullptr || index < 0 || index >= list->count()) return "";
    return list->item(index)->text().toStdString();
}

// Rows come back in ascending order, whatever order they were selected in.
std::vector<int> list_selected(KxDialog& dialog, int id)
{
    std::vector<int> rows;
    auto* list = control_as<QListWidget>(dialog, id);
    if (list == nullptr) return rows;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) rows.push_back(row);
    return rows;
}

// The current line is not necessarily a selected one. The result is -1 when there is no current
// line or no such list.
int list_current(KxDialog& dialog, int id)
{
    auto* list = control_as<QListWidget>(dialog, id);
    return list == nullptr ? -1 : list->currentRow();
}

// Index -1 applies the change to all lines. A list without selection is left alone, and so is one
// where the index has no line.
void list_select(KxDialog& dialog, int id, int index, bool selected)
{
    auto* list = control_as<QListWidget>(dialog, id);
    if (list == nullptr || list->selectionMode() == QAbstractItemView::NoSelection) return;
    if (index == -1) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSelected(selected);
        return;
    }
    QListWidgetItem* item = list->item(index);
    if (item == nullptr) return;
    // Drops the earlier choice even when selected is false, in which case no line stays selected.
    if (list->selectionMode() == QAbstractItemView::SingleSelection) list->clearSelection();
    // The line becomes the current one without touching the other lines' selection.
    list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    item->setSelected(selected);
    list->scrollToItem(item);
}

// Zero or a negative distance brings back the default. The delegate is installed here too, so this
// also works for a list whose template did not ask for tab stops.
void set_list_tab_stops(KxDialog& dialog, int id, int dialog_units)
{
    auto* list = control_as<QListWidget>(dialog, id);
    if (list == nullptr) return;
    list->setProperty(TAB_STOP_UNITS, dialog_units > 0 ? dialog_units : DEFAULT_TAB_STOP_UNITS);
    use_tab_stops(list);
    // Changing a dynamic property does not repaint anything by itself.
    list->viewport()->update();
}

// Timer ids have their own map and do not clash with control ids. The timer repeats until stopped,
// and the dialog owns it.
void start_dialog_timer(KxDialog& dialog, int id, int milliseconds)
{
    QTimer*& timer = dialog.timers[id];
    // The timer is created and connected once per id, so starting it again only restarts it with
    // the new interval and does not double the messages.
    if (timer == nullptr) {
        timer = new QTimer(&dialog);
        QObject::connect(timer, &QTimer::timeout, &dialog,
                         [&dialog, id] { dialog.send(DIALOG_TIMER, id); });
    }
    timer->start(milliseconds);
}

// The stopped timer stays in the map for the next start. An id that was never started is ignored.
void stop_dialog_timer(KxDialog& dialog, int id)
{
    const auto found = dialog.timers.find(id);
    if (found != dialog.timers.end()) found->second->stop();
}
