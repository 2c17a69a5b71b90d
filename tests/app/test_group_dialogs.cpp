// The equivalents, complementary-group and correction dialogs on a small catalogue: ordering from
// the equivalents list, balance colours, grouping from the maintenance list, the group picker's list
// criterion, complementary group maintenance and the corrections form.

#include "../catalogue/catalogue_fixture.h"
#include "catalogue_groups.h"
#include "data_grid.h"
#include "db_query.h"
#include "group_dialogs.h"
#include "ordering_rules.h"
#include "recording_presenter.h"
#include "robot_dialog.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QSpinBox>
#include <QTest>

using namespace varendo;
using namespace catalogue_fixture;

class TestGroupDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<Database> m_db;
    std::unique_ptr<StatementEngine> m_engine;
    RecordingPresenter m_rec;
    std::unique_ptr<ScopedPresenter> m_scope;
    TProgramUser m_user = customer();

    RowSet exec(const QString &sql)
    {
        DbQuery q(*m_engine, sql);
        return q.exec();
    }
    // With VARENDO_SHOTS set, the dialogs are saved there as pictures (to look at them).
    static void shot(QWidget *w, const char *name)
    {
        const QString dir = qEnvironmentVariable("VARENDO_SHOTS");
        if (!dir.isEmpty())
            w->grab().save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
    }
    int rowOf(DataGrid *grid, const char *field, const QString &value)
    {
        for (int r = 0; r < grid->rowSet().rowCount(); ++r)
            if (asText(grid->rowSet().value(r, QString::fromLatin1(field))) == value)
                return r;
        return -1;
    }

private Q_SLOTS:
    void init()
    {
        m_engine.reset();
        m_db = std::make_unique<Database>();
        m_db->create();
        m_engine = m_db->open();
        m_rec.clear();
        m_rec.defaultAnswer = true;
        m_scope = std::make_unique<ScopedPresenter>(&m_rec);
    }
    void cleanup()
    {
        m_scope.reset();
        m_engine.reset();
    }

    void equivalentsOrderAndColours();
    void maintenanceGroupsSelectedRows();
    void pickerListsTheGroup();
    void complementaryMaintenance();
    void corrections();
};

void TestGroupDialogs::equivalentsOrderAndColours()
{
    MuadilGorunum g;
    g.bakiye[0] = true;
    g.bakiyeCaption[0] = QStringLiteral("Merkez");
    TfrmMuadilSiparis d(*m_engine, m_user, QStringLiteral("7"), g, {});
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    DataGrid *grid = d.grid();
    QCOMPARE(grid->rowSet().rowCount(), 2);
    QVERIFY(grid->isColumnVisible(QStringLiteral("grdMuadilBakiye")));
    QVERIFY(!grid->isColumnVisible(QStringLiteral("grdMuadilBakiye1")));
    QCOMPARE(grid->columns().at(grid->findColumn(QStringLiteral("grdMuadilBakiye"))).caption, QStringLiteral("Merkez"));
    // Balance colours: P1 has 5 (green, black text), 50%_OFF none (red, white text).
    const int p1 = rowOf(grid, "STOK_KODU", QStringLiteral("P1"));
    const int off = rowOf(grid, "STOK_KODU", QStringLiteral("50%_OFF"));
    const int col = grid->findColumn(QStringLiteral("grdMuadilBakiye"));
    QCOMPARE(grid->model()->index(p1, col).data(Qt::BackgroundRole).value<QBrush>().color(), TfrmMuadilSiparis::BakiyeVarRenk());
    QCOMPARE(grid->model()->index(p1, col).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    QCOMPARE(grid->model()->index(off, col).data(Qt::BackgroundRole).value<QBrush>().color(), TfrmMuadilSiparis::BakiyeYokRenk());
    QCOMPARE(grid->model()->index(off, col).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    d.setMiktar(p1, 4);
    shot(&d, "muadil");
    // P1 (minimum 2): 3 is refused with the message and the dialog stays; 4 replaces the basket's 6.
    d.setMiktar(p1, 3);
    QVERIFY(!d.SiparisVer(p1));
    QCOMPARE(m_rec.messages(), QStringList{OrderTexts::NotMultiple});
    QVERIFY(d.isVisible());
    // The quantity still being typed in its cell is what "Ekle" orders.
    QTableView *view = grid->tableView();
    const QModelIndex cell = grid->model()->index(p1, grid->findColumn(QStringLiteral("grdMuadilMiktar")));
    view->setCurrentIndex(cell);
    view->edit(cell);
    QSpinBox *spin = nullptr; // the open editor (a closed one may still wait for deletion)
    for (QSpinBox *s : view->findChildren<QSpinBox *>(QStringLiteral("spnMiktar")))
        if (s->isVisible())
            spin = s;
    QVERIFY(spin);
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("4"));
    d.findChild<QPushButton *>(QStringLiteral("btnMuadilEkle%1").arg(p1))->click();
    QVERIFY(!d.isVisible());
    const RowSet line = exec(QStringLiteral("SELECT miktar, cep_isk, sp_not FROM tb_sepet WHERE cari_kodu='C1' AND stok_kodu='P1'"));
    QCOMPARE(line.rowCount(), 1);
    QCOMPARE(asReal(line.value(0, u"miktar")), 4.0);
    QCOMPARE(asText(line.value(0, u"sp_not")), QStringLiteral("acil"));
}

void TestGroupDialogs::maintenanceGroupsSelectedRows()
{
    TfrmStokMuadil d(*m_engine);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    DataGrid *grid = d.grid();
    QCOMPARE(grid->rowSet().rowCount(), 4); // every active product, P9 is not
    shot(&d, "stok_muadil");
    QTableView *view = grid->tableView();
    auto select = [&](const QString &code) {
        const int r = rowOf(grid, "STOK_KODU", code);
        view->selectionModel()->select(view->model()->index(r, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // Nothing selected: said so, nothing asked.
    view->clearSelection();
    d.MuadilYap();
    QCOMPARE(m_rec.messages(), QStringList{MuadilTexts::NothingSelected});
    QVERIFY(m_rec.questions().isEmpty());
    // "No" changes nothing.
    m_rec.clear();
    select(QStringLiteral("P3"));
    select(QStringLiteral("50%_OFF"));
    m_rec.answers.enqueue(false);
    d.MuadilYap();
    QCOMPARE(m_rec.questions(), QStringList{MuadilTexts::GroupQuestion});
    QCOMPARE(exec(QStringLiteral("SELECT MUADILID FROM TB_STOKSABIT WHERE STOK_KODU='P3'")).value(0, 0).toInt(), 0);
    // "Yes": both in group 8; the list is searched again and shows it.
    m_rec.clear();
    select(QStringLiteral("P3"));
    select(QStringLiteral("50%_OFF"));
    d.MuadilYap();
    QCOMPARE(m_rec.messages(), QStringList{MuadilTexts::Grouped});
    QCOMPARE(asInt(grid->rowSet().value(rowOf(grid, "STOK_KODU", QStringLiteral("P3")), u"MUADIL_KOD")), 8);
    QCOMPARE(asInt(grid->rowSet().value(rowOf(grid, "STOK_KODU", QStringLiteral("50%_OFF")), u"MUADIL_KOD")), 8);
    // The group-number criterion lists the group.
    d.findChild<QLineEdit *>(QStringLiteral("edtMuadilId"))->setText(QStringLiteral("8"));
    d.Bul();
    QCOMPARE(grid->rowSet().rowCount(), 2);
    m_rec.clear();
    view->clearSelection();
    select(QStringLiteral("P3"));
    d.MuadildenCikar();
    QCOMPARE(m_rec.messages(), QStringList{MuadilTexts::Ungrouped});
    QCOMPARE(grid->rowSet().rowCount(), 1);
}

void TestGroupDialogs::pickerListsTheGroup()
{
    exec(QStringLiteral("INSERT INTO tb_tamamlayici_urun (tamamlayici_id, aciklama) VALUES (2, 'Boş grup')"));
    exec(QStringLiteral("INSERT INTO tb_tamamlayici_urun (tamamlayici_id, aciklama) VALUES (3, 'Fren seti')"));
    exec(QStringLiteral("INSERT INTO tb_tamamlayici_urundetay (tamamlayici_id, stok_kodu) VALUES (3, 'P1'), (3, '50%_OFF')"));
    TfrmTamamlayiciUrun d(*m_engine, QStringLiteral("P1"));
    QSignalSpy spy(&d, &TfrmTamamlayiciUrun::grupSecildi);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    shot(&d, "tamamlayici_urun");
    // P1 is in two groups; each lists its own members.
    QCOMPARE(d.grid()->rowSet().rowCount(), 2);
    d.grid()->setCurrentRow(rowOf(d.grid(), "aciklama", QStringLiteral("Fren seti")));
    d.Sec();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral(" ('P1','50%_OFF')"));
    d.grid()->setCurrentRow(rowOf(d.grid(), "aciklama", QStringLiteral("Bakım seti")));
    d.Sec();
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral(" ('P1','P3')"));
}

void TestGroupDialogs::complementaryMaintenance()
{
    TfrmTamamlayici d(*m_engine, {});
    QCOMPARE(d.grupGrid()->rowSet().rowCount(), 1);
    // A group needs its name.
    d.GrupEkle();
    QVERIFY(!d.GrupKaydet());
    d.edtGrupAdi->setText(QStringLiteral("Yeni set"));
    QVERIFY(d.GrupKaydet());
    QCOMPARE(asText(d.grupGrid()->currentValue(QStringLiteral("aciklama"))), QStringLiteral("Yeni set"));
    // A code the product master lacks stays unsaved, without a message; a product is added with its name.
    d.edtStokKodu->setText(QStringLiteral("YOK-1"));
    QVERIFY(!d.DetayKaydet());
    QVERIFY(m_rec.messages().isEmpty());
    d.edtStokKodu->setText(QStringLiteral("P3"));
    QVERIFY(d.DetayKaydet());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    shot(&d, "tamamlayici");
    QCOMPARE(d.detayGrid()->rowSet().rowCount(), 1);
    QCOMPARE(asText(d.detayGrid()->rowSet().value(0, u"Stok_adi")), QStringLiteral("Şanzıman Yağı"));
    // Deleting the group asks, and takes its lines along (the product is no longer complementary).
    d.GrupSil();
    QCOMPARE(m_rec.questions(), QStringList{TamamlayiciTexts::DeleteQuestion});
    QCOMPARE(d.grupGrid()->rowSet().rowCount(), 1);
    QCOMPARE(exec(QStringLiteral("SELECT COUNT(*) FROM tb_tamamlayici_urundetay WHERE tamamlayici_id NOT IN "
                                 "(SELECT tamamlayici_id FROM tb_tamamlayici_urun)")).value(0, 0).toInt(), 0);
}

void TestGroupDialogs::corrections()
{
    TfrmRobot d(*m_engine);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto type = [&](const QString &dogru, const QString &yanlis) {
        d.edtDogruKelime->setText(dogru);
        d.DogruKelimeDegisti();
        d.edtYanlisKelimeler->setText(yanlis); // as typed: the box turns it upper case
        Q_EMIT d.edtYanlisKelimeler->textEdited(yanlis);
        d.btnKaydet->click();
    };
    // Saved folded; typed again, ŞAFT is looked for as typed, not found, and becomes a second row.
    type(QStringLiteral("ŞAFT"), QStringLiteral("şaf"));
    type(QStringLiteral("ŞAFT"), QStringLiteral("ŞAVT ıŞAFT"));
    const RowSet rows = exec(QStringLiteral("SELECT d_kelime, y_kelime FROM tb_robot ORDER BY inckeyno"));
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(asText(rows.value(0, u"d_kelime")), QStringLiteral("SAFT"));
    QCOMPARE(asText(rows.value(0, u"y_kelime")), QStringLiteral("SAF"));
    QCOMPARE(asText(rows.value(1, u"y_kelime")), QStringLiteral("SAVT ISAFT"));
    QCOMPARE(d.grdRobot->rowSet().rowCount(), 2);
    QVERIFY(d.edtDogruKelime->text().isEmpty());
    shot(&d, "robot");
    // An empty "Yanlış Kelimeler" saves nothing.
    d.btnKayitEkle->click();
    d.edtDogruKelime->setText(QStringLiteral("FREN"));
    d.DogruKelimeDegisti();
    d.btnKaydet->click();
    QCOMPARE(exec(QStringLiteral("SELECT COUNT(*) FROM tb_robot")).value(0, 0).toInt(), 2);
    // A row picked from the list is deleted after the question.
    d.btnVazgec->click();
    d.ListeSatiriSec(0);
    QCOMPARE(d.edtDogruKelime->text(), QStringLiteral("SAFT"));
    m_rec.clear();
    d.btnKayitSil->click();
    QCOMPARE(m_rec.questions(), QStringList{RobotTexts::DeleteQuestion});
    QCOMPARE(exec(QStringLiteral("SELECT COUNT(*) FROM tb_robot")).value(0, 0).toInt(), 1);
    QCOMPARE(d.grdRobot->rowSet().rowCount(), 1);
    // A right word that has its row, typed into a new record, edits that row instead of adding a
    // second one.
    d.btnKayitEkle->click();
    type(QStringLiteral("SAFT"), QStringLiteral("SAAFT"));
    const RowSet after = exec(QStringLiteral("SELECT d_kelime, y_kelime FROM tb_robot"));
    QCOMPARE(after.rowCount(), 1);
    QCOMPARE(asText(after.value(0, u"y_kelime")), QStringLiteral("SAAFT"));
}

QTEST_MAIN(TestGroupDialogs)
#include "test_group_dialogs.moc"
