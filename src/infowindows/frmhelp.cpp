/*
 * Builds a fixed-size help window holding one static instruction text in a scrolling plain-text
 * editor, with a close button that leads the focus. The text comes from helpText and is set once
 * in the constructor. The button's click asks WindowServices to hide the window.
 */
#include "infowindows/frmhelp.h"

#include "infowindows/fonts.h"
#include "windowservices/windowservices.h"

#include <QPlainTextEdit>
#include <QPushButton>

// The text is returned unchanged on each call, as a compile-time literal; its lines break
// mid-sentence with CR LF exactly where the source breaks them.
QString FrmHelp::helpText()
{
    // Trailing spaces are part of the text.
    // clang-format off
    return QStringLiteral(
        "ЕСЛИ ВЫ ВОШЛИ КАК УЧИТЕЛЬ\r\n"
        "I.Создание новой молекулы\r\n"
        "   1.нажмите левой кнопкой мыши на белое окошко;\r\n"
        "   2.в выподающем меню выберите \"выбрать атом\";\r\n"
        "   3.выберите нужный атом в появившемся окошке;\r\n"
        "   4.см.п.1;\r\n"
        "   5.на этот раз выберите \"добавить атом\";\r\n"
        "   6.между двумя атомами можно создавать связи. Двойные и одинарные. Для этого нужно навести курсор \r\n"
        "на один из связуемых атомов и выполнить п.1. Затем выбрать \"добавить связь\". После чего щёлкнуть \r\n"
        "левой кнопкой мыши на втором связуемом атоме;\r\n"
        "   7.Вы можете удалять атомы и связи. Для этого выполните п.1 и выберите в выподающем меню нужную \r\n"
        "процедуру;\r\n"
        "II.Сохранение полученной молекулы\r\n"
        "   Это используется для того, чтобы ученики могли собрать молекулу. Нажмите на кнопку с подсказкой \r\n"
        "\"Сохранить\" (она возникает если долго удерживать курсор на кнопке). Затем выберите любой документ с \r\n"
        "расширением *.mol. Пример прилагается. Если вы хотите создать новый документ для сохранения, то \r\n"
        "создайте текстовый документ, припишите в начало \"ЖУВ-МОЛ\" с расширением mol. Если что-то не будет \r\n"
        "получаться, то пришлите автору письмо. адрес указан в кнопке \"о программе\";\r\n"
        "ЕСЛИ ВЫ ВОШЛИ КАК УЧЕНИК\r\n"
        "I.Начало работы\r\n"
        "   Нажмите на кнопку с подсказкой \"Загрузить\". Затем выберите нужную библиолеку, а затем выберите \r\n"
        "молекулу, которую собираетесь собрать.\r\n"
        "II.Сборка молекулы\r\n"
        "   1.можно перемещать атомы для наглядности. Для этого нажмите левой кнопкой мыши на атом и не \r\n"
        "отпуская поводите курсором по экрану;\r\n"
        "   2.создание связей. Нажмите правой кнопкой мыши на один из связуемых атомов и выберите в \r\n"
        "выподающем меню \"добавить связь\". Затем щелкните на втором атоме левой кнопкой мыши.  \r\n"
        "   3.удаление связи. Наведите курсор на удаляемую связь, щёлкните правой кнопкой мыши и выберите в \r\n"
        "выпадающем меню \"удалить связь\";\r\n"
        "III.Получение оценки\r\n"
        "   1.если вы уверены в правильности собранной молекулы, то нажмите на кнопку \"проверить\"(на ней \r\n"
        "нарисована галочка), а затем если вы хотите посмотреь на оценку, щёлкните на кнопку с \r\n"
        "соответствующей подсказкой.\r\n"
    );
    // clang-format on
}

FrmHelp::FrmHelp(WindowServices& services, QWidget* owner)
    : ModalWindow(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowTitle(QStringLiteral("Help"));
    // The fixed size, with the fixed-size hint among the flags, keeps the user from resizing the
    // window around the fixed text geometry.
    setFixedSize(pixelsFromTwips(10245), pixelsFromTwips(4590));

    // Created first, so the button leads the focus order and holds the focus
    // when the window opens: Enter or the space bar closes it at once.
    Command1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(rectFromTwips(4320, 4080, 1935, 375));
    // With auto-default on, Enter activates the button while it holds the focus.
    Command1->setAutoDefault(true);
    connect(Command1, &QPushButton::clicked, this, &FrmHelp::Command1_Click);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(rectFromTwips(120, 120, 9975, 3855));
    // The same Tahoma-or-condensed font as the about window, here not bold.
    Text1->setFont(tahomaFont(9.75));
    // Lines wrap at the editor's width, so the horizontal bar is never needed and is turned off;
    // the vertical bar stays on even when the text fits.
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text is set only once, at construction.
    Text1->setPlainText(helpText());

    // Tab moves from the button to the editor, matching the order of creation.
    setTabOrder(Command1, Text1);
    Command1->setFocus();
}

void FrmHelp::Command1_Click()
{
    // Closing is handed to WindowServices, as in the about window.
    m_services.hideWindow(this);
}
