/*
 * Shows the levels as a filtered grid of picture cards and turns clicks, keys and drags into
 * callbacks that carry level numbers. The model holds all the cards by level and a list of those
 * that pass the filter; the delegate paints from it directly, and the dialog connects both to the
 * filter box, buttons and list. Rows and levels differ once a filter is set, so code outside the
 * model goes through IndexOf and CardAt. Resetting the model loses the current card, so whoever
 * does it notes the level first and selects it again.
 */
#include "ui/level_browser_window.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The width is the picture's 240 plus 2 outside the frame and 4 inside it on each side: 240 + 2 *
// 6 = 252. The numbers in paint depend on it.
constexpr int CardWidth = 252, CardHeight = 108;
// Only drags that carry this type are taken. Its data is the level number as decimal text.
const QString LevelMimeType = QStringLiteral("application/x-zarbo-level");

enum TCardRole { LevelRole = Qt::UserRole + 1 };

} // namespace

// The cards the filter lets through, in slot order; a dragged card carries its level number.
class TLevelCardModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // The position in the list is the level number: Shown holds levels and CardAt uses them as
    // indexes here, so a card must stand at its own Level.
    std::vector<TLevelCard> Cards;
    std::vector<QImage> Pictures; // by level, made from the survey's once per picture
    std::vector<int> Shown;       // levels that pass the filter
    QString Filter;
    int OpenLevel = -1;
    bool OpenModified = false;
    std::function<void(int from, int to)> OnDropped;

    // Must run after Cards or Filter is changed, or the rows no longer fit them. If only levels 1
    // and 4 match, Shown is {1, 4} and row 1 is level 4. The reset clears the view's current card.
    void Refilter()
    {
        beginResetModel();
        Shown.clear();
        for (const TLevelCard& card : Cards)
            if (CardMatches(card, Filter.toStdString()))
                Shown.push_back(card.Level);
        endResetModel();
    }
    // The card's level must be within Cards, since Pictures is grown to that size and no further.
    void SetPicture(const TLevelCard& card)
    {
        const auto level = static_cast<std::size_t>(card.Level);
        if (Pictures.size() < Cards.size())
            Pictures.resize(Cards.size());
        // A null image makes the delegate paint a plain area in place of the picture.
        if (!card.Picture) {
            Pictures[level] = QImage();
            return;
        }
        const TBitmap32& picture = *card.Picture;
        // QImage built this way only borrows the pixels, at 4 bytes each and with the fourth
        // ignored; the copy makes the image independent of the bitmap, which may go when the
        // survey draws a new one.
        Pictures[level] = QImage(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(),
                                 picture.Height(), picture.Width() * 4, QImage::Format_RGB32)
                              .copy();
    }
    // Gives an invalid index for a level the filter hides and for -1, so callers can pass "no
    // level" without a test of their own.
    QModelIndex IndexOf(int level) const
    {
        for (std::size_t row = 0; row < Shown.size(); ++row)
            if (Shown[row] == level)
                return index(static_cast<int>(row));
        return {};
    }
    // The way from a row back to its card. The pointer leads into Cards, so it must not be kept
    // across a ShowCards, which replaces them.
    const TLevelCard* CardAt(const QModelIndex& index) const
    {
        if (!index.isValid() || index.row() >= static_cast<int>(Shown.size()))
            return nullptr;
        return &Cards[static_cast<std::size_t>(Shown[static_cast<std::size_t>(index.row())])];
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A list has no rows below its items, so a valid parent gets 0.
        return parent.isValid() ? 0 : static_cast<int>(Shown.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const TLevelCard* card = CardAt(index);
        if (!card)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return QStringLiteral("%1  %2")
                .arg(card->Level)
                .arg(QString::fromStdString(card->Name));
        case Qt::ToolTipRole:
            return QStringLiteral("Level %1, %2, drawn with %3")
                .arg(card->Level)
                .arg(QString::fromStdString(card->Name), QString::fromStdString(card->TilesetName));
        case LevelRole:
            return card->Level;
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Each card can be dragged and dropped on; the space between cards, an invalid index, gets
        // neither.
        const Qt::ItemFlags base = QAbstractListModel::flags(index);
        return index.isValid() ? base | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled : base;
    }
    QStringList mimeTypes() const override { return {LevelMimeType}; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        // The list allows a single selection, so the first index is the whole drag. Without a card
        // no data is returned and no drag begins. The caller takes ownership of what is returned.
        const TLevelCard* card = indexes.isEmpty() ? nullptr : CardAt(indexes.first());
        if (!card)
            return nullptr;
        auto* data = new QMimeData;
        data->setData(LevelMimeType, QByteArray::number(card->Level));
        return data;
    }
    // Dropped onto a card: the question of what to do is the window's; nothing moves here.
    bool dropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                      const QModelIndex& parent) override
    {
        // For a drop onto an item Qt passes that item as the parent. A drop between cards has no
        // target and is refused.
        const TLevelCard* target = CardAt(parent);
        if (!data || !data->hasFormat(LevelMimeType) || !target)
            return false;
        // Text that is not a number leaves this false, and nothing is asked. The same holds for a
        // card dropped onto itself.
        bool number = false;
        const int from = data->data(LevelMimeType).toInt(&number);
        // Asked once the drag is over: a question inside the drop would run within it.
        if (number && from != target->Level && OnDropped)
            QTimer::singleShot(0, this, [this, from, to = target->Level] {
                // Tested again because the callback may have been cleared before the timer fired.
                // The target's level was copied for the same delay: the card it points to could be
                // replaced by then. The model is the timer's context, so the call is dropped if
                // the model is gone.
                if (OnDropped)
                    OnDropped(from, to);
            });
        // Tells the caller that no data was put into the model, even when a question is on its
        // way.
        return false;
    }
};

namespace {

// A card: the picture of the level, its number and name, its tileset, and badges for the
// check's counts and for the open level.
class TCardDelegate : public QStyledItemDelegate
{
public:
    TCardDelegate(const TLevelCardModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model)
    {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The same for each card, which the list relies on through its uniform item sizes.
        return {CardWidth, CardHeight};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const TLevelCard* card = model_.CardAt(index);
        if (!card)
            return;
        // Pen, brush and font are changed below; they are restored at the end so that the next
        // card starts from the view's own settings.
        painter->save();
        const QRect frame = option.rect.adjusted(2, 2, -2, -2);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->fillRect(frame, selected ? palette.highlight() : palette.base());
        const bool open = card->Level == model_.OpenLevel;
        if (open) {
            // A pen 3 wide reaches one pixel to each side of its line, so the rectangle is drawn
            // in by that much to keep the border within the frame and off the neighbouring cards.
            painter->setPen(QPen(QColor(40, 110, 220), 3));
            painter->drawRect(frame.adjusted(1, 1, -2, -2));
        }
        // Pictures are scaled to this area whatever their own size.
        const QRect picture(frame.left() + 4, frame.top() + 4, 240, 60);
        const auto level = static_cast<std::size_t>(card->Level);
        if (level < model_.Pictures.size() && !model_.Pictures[level].isNull())
            painter->drawImage(picture, model_.Pictures[level]);
        else
            painter->fillRect(picture, palette.mid());

        // Badges over the picture's top right: the check's counts, then the open level.
        int right = picture.right() - 2;
        // Draws one badge ending at right and moves right to 3 pixels before it, so the next goes
        // to its left. With right at 243 and text 40 wide, the badge is 48 wide from 195, and the
        // next ends at 192.
        auto badge = [&](const QString& text, const QColor& colour) {
            const QFontMetrics metrics(option.font);
            const int width = metrics.horizontalAdvance(text) + 8;
            const QRect place(right - width, picture.top() + 2, width, metrics.height() + 2);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour);
            painter->drawRoundedRect(place, 4, 4);
            painter->setPen(Qt::white);
            painter->drawText(place, Qt::AlignCenter, text);
            right = place.left() - 3;
        };
        // A card neither read nor pictured has no counts worth showing. The order of the calls
        // sets the places: warnings outermost, then errors, then the open mark.
        if (card->Read || card->Picture) {
            if (card->Warnings > 0)
                badge(QStringLiteral("%1 warning%2")
                          .arg(card->Warnings)
                          .arg(card->Warnings == 1 ? QString() : QStringLiteral("s")),
                      QColor(200, 120, 0));
            if (card->Errors > 0)
                badge(QStringLiteral("%1 error%2")
                          .arg(card->Errors)
                          .arg(card->Errors == 1 ? QString() : QStringLiteral("s")),
                      QColor(200, 30, 30));
        }
        if (open)
            badge(model_.OpenModified ? QStringLiteral("open, modified") : QStringLiteral("open"),
                  QColor(40, 110, 220));

        // Set again because the badges leave the pen white.
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        const QFontMetrics metrics(bold);
        // The number and name take the first line in bold, the tileset the second. In a card at 0
        // the picture ends at 65 and the text starts at 69, which leaves 37 pixels inside the
        // frame for both lines.
        const int textTop = picture.bottom() + 4;
        // A name too long for the picture's width ends in an ellipsis, measured in the bold font
        // it is drawn with.
        painter->drawText(QRect(picture.left(), textTop, 240, metrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(index.data().toString(), Qt::ElideRight, 240));
        painter->setFont(option.font);
        painter->drawText(QRect(picture.left(), textTop + metrics.height(), 240, metrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QString::fromStdString(card->TilesetName));
        painter->restore();
    }

private:
    // Pictures and the open mark are read from the model itself and not through data(), so a
    // change to them shows only once the model reports dataChanged or is reset.
    const TLevelCardModel& model_;
};

} // namespace

TLevelBrowserWindow::TLevelBrowserWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LevelBrowserWindow"));
    setWindowTitle(QStringLiteral("All levels"));
    // The editor's main window stays usable beside this one.
    setModal(false);

    edFilter = new QLineEdit(this);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setPlaceholderText(QStringLiteral("Filter by name or tileset"));
    edFilter->setClearButtonEnabled(true);
    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));

    model_ = new TLevelCardModel(this);
    lstLevels = new QListView(this);
    lstLevels->setObjectName(QStringLiteral("lstLevels"));
    lstLevels->setViewMode(QListView::IconMode);
    lstLevels->setMovement(QListView::Static);
    lstLevels->setResizeMode(QListView::Adjust);
    lstLevels->setUniformItemSizes(true);
    lstLevels->setFlow(QListView::LeftToRight);
    lstLevels->setWrapping(true);
    // Each cell is 4 pixels larger than a card both ways, 256 by 112, which leaves a gap between
    // cards.
    lstLevels->setGridSize(QSize(CardWidth + 4, CardHeight + 4));
    lstLevels->setModel(model_);
    lstLevels->setItemDelegate(new TCardDelegate(*model_, lstLevels));
    lstLevels->setSelectionMode(QAbstractItemView::SingleSelection);
    // A card is dragged onto another: the cards stay where they are (a static icon view takes
    // no drops of its own), so the window takes the drop on the cards' area itself.
    lstLevels->setDragEnabled(true);
    lstLevels->setDragDropMode(QAbstractItemView::DragOnly);
    lstLevels->setDefaultDropAction(Qt::CopyAction);
    // Has to follow setMovement, since a static list turns off dragging and its viewport's drops.
    // Events then reach eventFilter through the filter installed next.
    lstLevels->viewport()->setAcceptDrops(true);
    lstLevels->viewport()->installEventFilter(this);
    lstLevels->setToolTip(QString());

    btnOpen = new QPushButton(QStringLiteral("Open"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnCopy = new QPushButton(QStringLiteral("Copy to slot..."), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnSwap = new QPushButton(QStringLiteral("Swap with slot..."), this);
    btnSwap->setObjectName(QStringLiteral("btnSwap"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);

    // The same commands on the list's own menu.
    const std::pair<QPushButton*, const char*> commands[] = {
        {btnOpen, "actOpen"}, {btnCopy, "actCopy"}, {btnSwap, "actSwap"}};
    // The menu's actions click the buttons, so both ways run the same code and take the button's
    // text.
    for (const auto& [button, name] : commands) {
        auto* action = new QAction(button->text(), lstLevels);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, button, &QPushButton::click);
        lstLevels->addAction(action);
    }
    lstLevels->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnSwap);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edFilter);
    layout->addWidget(lbSummary);
    layout->addWidget(lstLevels, 1);
    layout->addLayout(buttons);

    // Runs a command on the current card, or does nothing when there is none or no callback is
    // set. The callbacks are read at the click, so the owner may assign them after the window is
    // made.
    auto withCurrent = [this](const std::function<void(int)>& command) {
        const int level = CurrentLevel();
        if (level >= 0 && command)
            command(level);
    };
    connect(btnOpen, &QPushButton::clicked, this, [this, withCurrent] { withCurrent(OnOpen); });
    connect(btnCopy, &QPushButton::clicked, this, [this, withCurrent] { withCurrent(OnCopy); });
    connect(btnSwap, &QPushButton::clicked, this, [this, withCurrent] { withCurrent(OnSwap); });
    // Closing hides the dialog without deleting it, so it can be shown again with its contents.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Enter and a double click open the level.
    connect(lstLevels, &QListView::activated, this, [this](const QModelIndex& index) {
        if (const TLevelCard* card = model_->CardAt(index); card && OnOpen)
            OnOpen(card->Level);
    });
    connect(edFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Noted before Refilter, whose reset clears it. If level 7 was current and still passes,
        // it is selected again; if not, the first card shown becomes current, so the buttons have
        // a level to act on.
        const int current = CurrentLevel();
        model_->Filter = text.trimmed();
        model_->Refilter();
        SelectLevel(current);
        if (CurrentLevel() < 0 && model_->rowCount() > 0)
            lstLevels->setCurrentIndex(model_->index(0));
        ShowSummary();
    });
    // Passed on through a lambda because the window's OnDropped is assigned later and may change.
    model_->OnDropped = [this](int from, int to) {
        if (OnDropped)
            OnDropped(from, to);
    };
    // Down or Enter in the filter box goes on to the cards.
    edFilter->installEventFilter(this);
    connect(edFilter, &QLineEdit::returnPressed, lstLevels, [this] { lstLevels->setFocus(); });
    lstLevels->setFocus();
}

// Returning true keeps an event from the list, which would refuse the drops. Other events go on to
// the dialog.
bool TLevelBrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstLevels->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A drag enter event is a kind of move event, so one cast serves both.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const QModelIndex target = lstLevels->indexAt(drag->position().toPoint());
            // An enter is accepted even between cards, because a refused one brings no moves
            // afterwards. The moves then accept only over a card.
            if (drag->mimeData()->hasFormat(LevelMimeType) &&
                (event->type() == QEvent::DragEnter || target.isValid())) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QModelIndex target = lstLevels->indexAt(drop->position().toPoint());
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // Row and column of -1 with the card as parent mean "onto this card". The result is
            // not needed: the model inserts nothing and asks later through OnDropped.
            model_->dropMimeData(drop->mimeData(), Qt::CopyAction, -1, -1, target);
            return true;
        }
        default:
            break;
        }
    }
    // Down has no use in a one-line box, so it moves to the cards and is consumed.
    if (watched == edFilter && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        lstLevels->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Replaces all the cards, for a changed number of slots or another game; UpdateCard is the way for
// a single one.
void TLevelBrowserWindow::ShowCards(const std::vector<TLevelCard>& cards)
{
    const int current = CurrentLevel();
    model_->Cards = cards;
    // Emptied first so that no picture of the earlier set is left under a level number.
    model_->Pictures.assign(cards.size(), QImage());
    for (const TLevelCard& card : cards)
        model_->SetPicture(card);
    model_->Refilter();
    // The card that was current is kept, else the open level, else 0: with nothing current and
    // level 5 open, 5 is selected. A level the filter hides leaves nothing selected.
    SelectLevel(current >= 0 ? current : model_->OpenLevel >= 0 ? model_->OpenLevel : 0);
    ShowSummary();
}

// Changes one card without a reset, so the selection and the scroll position stay while the survey
// is reading. A level beyond the present cards is ignored.
void TLevelBrowserWindow::UpdateCard(const TLevelCard& card)
{
    const auto level = static_cast<std::size_t>(card.Level);
    if (level >= model_->Cards.size())
        return;
    // Compared before the card is overwritten. Converting a picture copies its pixels, so it is
    // done only for a new one.
    const bool pictureChanged = model_->Cards[level].Picture != card.Picture;
    model_->Cards[level] = card;
    if (pictureChanged)
        model_->SetPicture(card);
    // A card the filter hides has no row to repaint, but its new contents are kept for when it is
    // shown.
    if (const QModelIndex index = model_->IndexOf(card.Level); index.isValid())
        emit model_->dataChanged(index, index);
}

void TLevelBrowserWindow::MarkOpenLevel(int level, bool modified)
{
    if (model_->OpenLevel == level && model_->OpenModified == modified)
        return;
    const int before = model_->OpenLevel;
    model_->OpenLevel = level;
    model_->OpenModified = modified;
    // Both cards are repainted, the one that loses the mark and the one that gets it; -1 finds no
    // row.
    for (const int each : {before, level})
        if (const QModelIndex index = model_->IndexOf(each); index.isValid())
            emit model_->dataChanged(index, index);
}

// The number stays in the summary until the next call, through filter changes too; 0 removes the
// note.
void TLevelBrowserWindow::ShowProgress(int unread)
{
    unread_ = unread;
    ShowSummary();
}

void TLevelBrowserWindow::ShowSummary()
{
    // Counted over the whole game, whatever the filter hides. A level with both errors and
    // warnings counts in both numbers.
    int withErrors = 0, withWarnings = 0;
    for (const TLevelCard& card : model_->Cards) {
        withErrors += card.Errors > 0 ? 1 : 0;
        withWarnings += card.Warnings > 0 ? 1 : 0;
    }
    QString text =
        QStringLiteral("%1 of %2 levels shown").arg(model_->Shown.size()).arg(model_->Cards.size());
    if (withErrors > 0 || withWarnings > 0)
        text += QStringLiteral("; in the game %1 with errors, %2 with warnings")
                    .arg(withErrors)
                    .arg(withWarnings);
    if (unread_ > 0)
        text += QStringLiteral("; reading %1 more...").arg(unread_);
    lbSummary->setText(text);
}

int TLevelBrowserWindow::CurrentLevel() const
{
    // The level number and not the row, or -1 when no card is current.
    const TLevelCard* card = model_->CardAt(lstLevels->currentIndex());
    return card ? card->Level : -1;
}

void TLevelBrowserWindow::SelectLevel(int level)
{
    // A level that is not shown leaves the current card as it is, so callers check CurrentLevel
    // when they need one.
    const QModelIndex index = model_->IndexOf(level);
    if (index.isValid()) {
        lstLevels->setCurrentIndex(index);
        lstLevels->scrollTo(index);
    }
}

int TLevelBrowserWindow::VisibleCards() const
{
    return model_->rowCount();
}

int TLevelBrowserWindow::MarkedOpenLevel() const
{
    return model_->OpenLevel;
}

bool TLevelBrowserWindow::MarkedModified() const
{
    return model_->OpenModified;
}

QSize TLevelBrowserWindow::sizeHint() const
{
    // Room for three columns and three rows: 3 * 252 + 56 = 812 by 3 * 108 + 130 = 454, where the
    // additions cover the gaps, the margins and the controls around the list.
    return {3 * CardWidth + 56, 3 * CardHeight + 130};
}
