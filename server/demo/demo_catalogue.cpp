// Demo catalogue: categories, brands, vehicles, pictures, products with prices, stock and
// fitment, equivalents, complementary groups, campaigns, price changes, OEM list.

#include "demo/demo_builder.h"
#include "demo/demo_names.h"
#include "demo/demo_pictures.h"
#include "demo/gif_writer.h"

#include <algorithm>

namespace varendo::server::demo {

using namespace names;

namespace {

// Number of vehicle makes, taken from the size of kMakes so that loops and random picks over makes
// stay in step with the table.
constexpr int kMakeCount = int(std::size(kMakes));

// Counts the leading non-null model names of one make, stopping at the first null or after seven.
// For example, a make whose models start {"A", "B", nullptr} gives 2. Callers use it as the upper
// bound for model indices. Fitments are encoded as make*8+model, so a model index has to stay
// below 8, which the limit of seven keeps.
int modelCount(int make)
{
    int n = 0;
    while (n < 7 && kMakes[make].models[n])
        ++n;
    return n;
}

// One depot's stock figures before they go into TB_STOKDEPO: status code, balance, cumulative in
// and out quantities, quantity in transit and critical level. buildProducts fills three of these
// per product, one per depot.
struct StockRow {
    const char *durum;
    double bakiye, giris, cikis, yolda, kritik;
};

} // namespace

// Writes the lookup tables that products refer to: main categories, sub-categories, second-level
// codes, part brands, vehicle makes and their models. It also appends each brand name, in table
// order, to m_brands. buildPeople later walks that list to create brand-specific discount chains,
// so this step must run first.
void Builder::buildCategories()
{
    Stmt ana(m_db, "INSERT INTO TB_ANAKATEGORI(KOD,ACIKLAMA,SIRA) VALUES(?,?,?)");
    // SIRA is a 1-based running order, restarted for each table.
    int sira = 0;
    for (const MainCategory &m : kMain)
        ana.run(m.code, QString::fromUtf8(m.description), ++sira);
    Stmt alt(m_db, "INSERT INTO TB_ALTKATEGORI(KOD,ANA_KOD,ACIKLAMA,SIRA) VALUES(?,?,?,?)");
    sira = 0;
    // The parent main-category code is the first three characters of the sub-category code, so
    // every sub code has to begin with its main code.
    for (const SubCategory &s : kSub)
        alt.run(s.code, QString::fromLatin1(s.code, 3), QString::fromUtf8(s.description), ++sira);
    Stmt alt2(m_db, "INSERT INTO TB_ALTKATEGORI2(KOD,ACIKLAMA,SIRA) VALUES(?,?,?)");
    sira = 0;
    for (const auto &s : kSub2)
        alt2.run(s[0], QString::fromUtf8(s[1]), ++sira);

    Stmt marka(m_db, "INSERT INTO TB_MARKA(MARKA,ACIKLAMA,ULKE,AKTIF) VALUES(?,?,?,?)");
    // Every brand is stored active, with a description made of its name plus a fixed suffix.
    for (const Brand &b : kBrands) {
        const QString name = QString::fromUtf8(b.name);
        m_brands << name;
        marka.run(name, name + QStringLiteral(" OTOMOTİV PARÇALARI"), QString::fromUtf8(b.country), 1);
    }
    Stmt arac(m_db, "INSERT INTO TB_ARACMARKA(ARAC_MARKA,SIRA) VALUES(?,?)");
    Stmt model(m_db, "INSERT INTO TB_ARACMODEL(ARAC_MARKA,ARAC_MODEL,YIL_BAS,YIL_BIT) VALUES(?,?,?,?)");
    // Makes get their 1-based position as order. Each model gets a first year of 1998 plus
    // m_rng.below(20). With 40% chance its end year is 0; otherwise the end year is the first year
    // plus m_rng.range(4, 12), capped at m_today's year. For example, a first year of 2015 plus 9
    // gives 2024, lowered to the current year if that is earlier.
    for (int m = 0; m < kMakeCount; ++m) {
        arac.run(QString::fromUtf8(kMakes[m].name), m + 1);
        for (int k = 0; k < modelCount(m); ++k) {
            const int from = 1998 + m_rng.below(20);
            model.run(QString::fromUtf8(kMakes[m].name), QString::fromUtf8(kMakes[m].models[k]), from,
                      m_rng.chance(0.4) ? 0 : qMin(m_today.year(), from + m_rng.range(4, 12)));
        }
    }
}

// Encodes the demo pictures and inserts them into TB_RESIM, keeping the returned row ids.
// m_jpgPictures gets 24 JPEGs, two per shape at index shape*2+variant. m_otherPictures gets 15
// PNG, BMP and still GIF pictures, and m_animatedGif gets one animated GIF. buildProducts links
// products to these ids, so this step has to run before it.
void Builder::buildPictures()
{
    Stmt resim(m_db, "INSERT INTO TB_RESIM(DOSYAADI,BILGI,GENISLIK,YUKSEKLIK) VALUES(?,?,?,?)");
    const char *shapeNames[] = {"disk", "balata", "filtre", "amortisor", "buji", "ampul",
                                "disli", "kayis", "pompa", "radyator", "sise", "ayna"};
    // Stores one encoded picture and returns its row id. An empty byte array means the encoder
    // failed, and the whole build aborts with the file name instead of storing an empty picture.
    auto store = [&](const QString &file, const QByteArray &bytes, int w, int h) {
        if (bytes.isEmpty())
            throw std::runtime_error(QString(QStringLiteral("picture could not be encoded: ") + file).toStdString());
        return int(resim.run(file, bytes, w, h));
    };
    // the product photos: two JPEG variants for each kind of part (shown first, also in the
    // catalogue view)
    for (int shape = 0; shape < 12; ++shape)
        for (int v = 0; v < 2; ++v) {
            // The two variants of one shape differ only in drawPart's second argument, which is
            // shape for the first and shape+3 for the second.
            const QImage img = drawPart(PartShape(shape), shape + v * 3, 320, 240);
            m_jpgPictures.push_back(store(QStringLiteral("%1_%2.jpg").arg(QLatin1String(shapeNames[shape])).arg(v + 1),
                                          encodeImage(img, "JPG", 85), 320, 240));
        }
    // further views of the parts in the other formats the viewer decodes
    for (int i = 0; i < 6; ++i) {
        // Stepping by 5 modulo 12 gives shapes 0, 5, 10, 3, 8, 1 for the six PNG views, spreading
        // them over different parts.
        const int shape = (i * 5) % 12;
        m_otherPictures.push_back(store(QStringLiteral("%1_detay_%2.png").arg(QLatin1String(shapeNames[shape])).arg(i + 1),
                                        encodeImage(drawPart(PartShape(shape), i + 1, 300, 225), "PNG"), 300, 225));
    }
    for (int i = 0; i < 4; ++i) {
        // (i*7+3) modulo 12 gives shapes 3, 10, 5, 0 for the four BMP pictures. Their names are
        // fully upper-cased, including the extension.
        const int shape = (i * 7 + 3) % 12;
        m_otherPictures.push_back(store(QStringLiteral("%1_olcu_%2.BMP").arg(QString::fromLatin1(shapeNames[shape]).toUpper()).arg(i + 1),
                                        encodeImage(drawPart(PartShape(shape), i + 2, 160, 120), "BMP"), 160, 120));
    }
    for (int i = 0; i < 5; ++i) {
        // (i*5+2) modulo 12 gives shapes 2, 7, 0, 5, 10. Each of these GIFs is a single frame
        // whose second field is 0.
        const int shape = (i * 5 + 2) % 12;
        const QByteArray gif = writeGif({GifFrame{drawPart(PartShape(shape), i + 4, 200, 150), 0}});
        m_otherPictures.push_back(store(QStringLiteral("%1_%2.gif").arg(QLatin1String(shapeNames[shape])).arg(i + 1), gif, 200, 150));
    }
    // The animated GIF has eight 160-pixel frames of a spinning disc, each carrying 12 in the
    // field that the still GIFs set to 0.
    QList<GifFrame> frames;
    for (const QImage &f : drawSpinningDisc(8, 160))
        frames << GifFrame{f, 12};
    m_animatedGif = store(QStringLiteral("disk_animasyon.gif"), writeGif(frames), 160, 160);
}

// Returns a uniformly chosen product. m_products must not be empty, so this is usable only after
// buildProducts.
const Product &Builder::randomProduct()
{
    return m_products[size_t(m_rng.below(int(m_products.size())))];
}

// Picks an order quantity that follows the product's packaging. 70% of the time it is one unit,
// otherwise 2 to 5 units, multiplied by minQty. When caseQty > 1, it is also multiplied, 10% of
// the time, by caseQty/minQty so the total is whole cases. Example: minQty 2, caseQty 10, 3 units
// and the case branch give 3*2*5 = 30. qMax keeps a minQty of 0 from dividing by zero.
int Builder::randomQuantity(const Product &p)
{
    const int units = m_rng.chance(0.7) ? 1 : m_rng.range(2, 5);
    return units * p.minQty * (p.caseQty > 1 && m_rng.chance(0.1) ? p.caseQty / qMax(1, p.minQty) : 1);
}

// Generates m_productCount products in three phases: random product cards, equivalence groups
// inside each sub-category, then the rows of every per-product table. m_bySub and m_bySubMake hold
// positions in m_products, so they are filled only after the sort by code. buildCatalogueExtras
// relies on both. Depot-1 products in transit are collected in m_inTransit.
void Builder::buildProducts()
{
    const int nSub = int(std::size(kSub));
    const int nBrand = int(std::size(kBrands));
    // One empty index list per sub-category, so m_bySub can be indexed directly by subIndex.
    m_bySub.assign(size_t(nSub), {});
    m_products.reserve(size_t(m_productCount));

    // phase 1: the products themselves
    for (int i = 0; m_products.size() < size_t(m_productCount); ++i) {
        // The loop runs until the target count is reached, not for a fixed number of passes,
        // because a kit can add a second product in one pass. i rises by one per pass and feeds
        // the code number.
        Product p;
        p.subIndex = m_rng.below(nSub);
        const SubCategory &sub = kSub[p.subIndex];
        p.sub = QString::fromLatin1(sub.code);
        p.main = p.sub.left(3);
        p.sub2 = QString::fromLatin1(kSub2[m_rng.below(int(std::size(kSub2)))][0]);
        // each sub-category is carried by a handful of brands
        p.brandIndex = (p.subIndex * 7 + m_rng.below(6) * 5) % nBrand;
        // With below(6), the brand index is subIndex*7 plus 0, 5, ..., 25, modulo the brand count,
        // so one sub-category draws from at most six brands. For example, sub-category 2 gives 14,
        // 19, 24, 29, 34 or 39 before the modulo.
        const Brand &brand = kBrands[p.brandIndex];
        p.brand = QString::fromUtf8(brand.name);
        p.shape = sub.shape;
        p.unit = QString::fromLatin1(sub.unit);
        p.minQty = sub.minQty;
        p.caseQty = sub.caseQty;
        // Codes are the brand prefix plus 100000 + 3i + below(3), so each pass has its own window
        // of three numbers. For example, pass 10 gives 100030 to 100032, and codes from different
        // passes do not meet under one prefix.
        p.code = QStringLiteral("%1-%2").arg(QLatin1String(brand.prefix)).arg(100000 + i * 3 + m_rng.below(3));

        QString name = QString::fromUtf8(sub.product);
        // Each variant row whose code equals the sub-category code appends one random word, chosen
        // among its entries up to the first null, at most six.
        for (const SubVariant &v : kSubVariants) {
            if (qstrcmp(v.code, sub.code) != 0)
                continue;
            int n = 0;
            while (n < 6 && v.variants[n])
                ++n;
            name += QLatin1Char(' ') + QString::fromUtf8(v.variants[m_rng.below(n)]);
        }
        // Products of the YAG main category get a product kind and the fitment text UNİVERSAL but
        // no vehicle fitment. Their fits stay empty, so they get no OEM numbers, TB_STOKARAC rows
        // or m_bySubMake entry.
        const bool universal = p.main == QLatin1String("YAG");
        if (universal) {
            const char *kinds[] = {"SENTETİK", "YARI SENTETİK", "UZUN ÖMÜRLÜ", "PERFORMANS", "EKONOMİK"};
            name += QLatin1Char(' ') + QString::fromUtf8(kinds[m_rng.below(5)]);
            p.makes = QStringLiteral("UNİVERSAL");
        } else {
            // Shapes 0, 1 and 3 and sub-category SSP03 get a mounting position 80% of the time.
            // Shape 3 chooses among six positions; the others choose between the first two.
            if ((p.shape == 0 || p.shape == 1 || p.shape == 3 || p.sub == QLatin1String("SSP03")) && m_rng.chance(0.8))
                name += QLatin1Char(' ') + QString::fromUtf8(kPositions[m_rng.below(p.shape == 3 ? 6 : 2)]);
            const int make = m_rng.below(kMakeCount);
            const int models = modelCount(make);
            const int first = m_rng.below(models);
            // A product fits one to at most three consecutive models of one make, wrapping around
            // that make's model list. Each fitment is encoded as make*8+model; for example, make
            // 4, model 6 gives 38. The first fit is the one used later for m_bySubMake, OEM
            // numbers and OEM price rows.
            const int fitCount = m_rng.range(1, qMin(3, models));
            for (int k = 0; k < fitCount; ++k)
                p.fits.push_back(quint16(make * 8 + (first + k) % models));
            const QString makeName = QString::fromUtf8(kMakes[make].name);
            const QString modelName = QString::fromUtf8(kMakes[make].models[first]);
            // When the model name already starts with the make name, it is used alone, so the make
            // is not doubled in the product name.
            name += QLatin1Char(' ') + (modelName.startsWith(makeName) ? modelName : makeName + QLatin1Char(' ') + modelName);
            if (m_rng.chance(0.6))
                name += QLatin1Char(' ') + QString::fromUtf8(kEngines[m_rng.below(int(std::size(kEngines)))]);
            p.makes = QString::fromUtf8(kMakes[make].name);
            if (m_rng.chance(0.15)) { // fits a second make as well
                // Adding 1 + below(kMakeCount-1) modulo kMakeCount always lands on a make other
                // than the first. For example, with 10 makes and make 7, offsets 1 to 9 give 8, 9,
                // then 0 to 6.
                const int other = (make + 1 + m_rng.below(kMakeCount - 1)) % kMakeCount;
                p.fits.push_back(quint16(other * 8 + m_rng.below(modelCount(other))));
                p.makes += QStringLiteral(", ") + QString::fromUtf8(kMakes[other].name);
            }
        }
        p.name = name;
        const double t = m_rng.unit();
        // Squaring the uniform t pushes prices toward the low end of the sub-category's range
        // before the brand factor is applied. For example, range 100 to 500 and t = 0.5 give 100 +
        // 400*0.25 = 200; a factor of 1.2 makes that 240. The purchase price is 52% to 70% of
        // list.
        p.listPrice = round2((sub.priceLo + (sub.priceHi - sub.priceLo) * t * t) * brand.factor);
        p.purchasePrice = round2(p.listPrice * m_rng.real(0.52, 0.7));
        // About 3% of products get a recent price rise: the old price is list divided by 1.03 to
        // 1.15, set 0 to 29 days back. A priceChangeDaysAgo of 0 or more is what later gives the
        // product a FIAT_TARIHI and a TB_FIYATDEGISIM row.
        if (m_rng.chance(0.03)) {
            p.priceChangeDaysAgo = m_rng.below(30);
            p.oldPrice = round2(p.listPrice / m_rng.real(1.03, 1.15));
        }
        p.picture = m_rng.chance(0.75);
        m_products.push_back(p);
        // a kit variant: the ERP knows it by the code before "_K"
        if (m_rng.chance(0.005) && m_products.size() < size_t(m_productCount)) {
            // The kit copies the product just pushed, so it shares sub-category, brand, fitment
            // and picture flag. Its prices are 1.9 times the single item's, and priceChangeDaysAgo
            // of -1 keeps it out of the price-change history. The size check in the condition
            // stops the kit from taking the total past m_productCount.
            Product kit = m_products.back();
            kit.code += QStringLiteral("_K2");
            kit.name += QStringLiteral(" (2'Lİ KİT)");
            kit.listPrice = round2(kit.listPrice * 1.9);
            kit.purchasePrice = round2(kit.purchasePrice * 1.9);
            kit.priceChangeDaysAgo = -1;
            m_products.push_back(kit);
        }
    }
    // rows go in in key order: every product table is keyed by the product code, and appending to
    // a B-tree is much cheaper than inserting all over it
    std::sort(m_products.begin(), m_products.end(), [](const Product &a, const Product &b) { return a.code < b.code; });
    // m_bySubMake keys are subIndex*16 plus the make of the first fit. For example, sub-category 3
    // with first fit 38 (make 4) gives key 52. Products without fits appear only in m_bySub.
    for (size_t i = 0; i < m_products.size(); ++i) {
        const Product &p = m_products[i];
        m_bySub[size_t(p.subIndex)].push_back(int(i));
        if (!p.fits.empty())
            m_bySubMake[p.subIndex * 16 + p.fits.front() / 8].push_back(int(i));
    }

    // phase 2: equivalence groups among products of one sub-category
    int nextGroup = 0;
    // Each sub-category's positions are shuffled with a Fisher-Yates pass, then walked in order.
    // At each position a new group of 2 to 5 consecutive products starts with 40% chance;
    // otherwise the position is skipped. Groups never cross sub-categories and are numbered from
    // 1. The last group is cut to the products left: 3 remaining and a drawn size of 5 give 3.
    // Skipped products keep their default muadil.
    for (auto &list : m_bySub) {
        std::vector<int> order = list;
        for (size_t k = order.size(); k > 1; --k)
            std::swap(order[k - 1], order[size_t(m_rng.below(int(k)))]);
        size_t pos = 0;
        while (pos + 1 < order.size()) {
            if (!m_rng.chance(0.4)) {
                ++pos;
                continue;
            }
            const size_t size = qMin<size_t>(size_t(m_rng.range(2, 5)), order.size() - pos);
            ++nextGroup;
            for (size_t k = 0; k < size; ++k)
                m_products[size_t(order[pos + k])].muadil = nextGroup;
            pos += size;
        }
    }
    progress(20, QStringLiteral("Ürün kartları"));

    // phase 3: rows
    Stmt stok(m_db,
              "INSERT INTO TB_STOKSABIT(STOK_KODU,STOK_ADI,URETICI_KODU,ORJINAL_KOD,MARKA,GRUP_KODU,KOD_1,KOD_2,KOD_3,"
              "ARAC_MARKA,OLCU_BR1,BR1_PAYDA,BR2_PAYDA,KDV_ORANI,LISTE_FIAT,SATIS_FIAT2,alis_fiat1,ALIS_FIAT2,DOV_FIAT,"
              "DOVIZ_TIPI,MUADILID,ONCEKI_KOD,RAF_KODU,ISKONTO_KISIT,UYARI,ACIKLAMA,ACIKLAMA1,ACIKLAMA2,TSTOKDURUM,"
              "TEDARIKCI_ACIKLAMA,STOKPUAN,STOKPUANDEGER,RENK1,ASGARI_STOK,AZAMI_STOK,YENI,FIRSAT,AKTIF,KAYIT_TARIHI,"
              "FIAT_TARIHI,ARAMA_METNI) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt depo(m_db,
              "INSERT INTO TB_STOKDEPO(STOK_KODU,DEPO_KODU,BAKIYE,GIRIS_MIK,CIKIS_MIK,YOLDA_MIK,KRITIK_MIK,MUSSIPMIK,"
              "SATSIPMIK,DURUM) VALUES(?,?,?,?,?,?,?,?,?,?)");
    // The fitment, OEM, picture, note and price-change tables below each get zero or more rows per
    // product, while TB_STOKSABIT gets exactly one and TB_STOKDEPO exactly three.
    Stmt arac(m_db, "INSERT INTO TB_STOKARAC(STOK_KODU,ARAC_MARKA,ARAC_MODEL) VALUES(?,?,?)");
    Stmt oem(m_db, "INSERT INTO TB_STOKOEM(STOK_KODU,OEM_NO,ARAC_MARKA) VALUES(?,?,?)");
    Stmt resim(m_db, "INSERT INTO TB_STOKRESIM(STOK_KODU,SIRA,RESIM_ID) VALUES(?,?,?)");
    Stmt bilgi(m_db, "INSERT INTO TBLSTOKBIL(STOK_KODU,BILGI) VALUES(?,?)");
    Stmt fiyat(m_db, "INSERT INTO TB_FIYATDEGISIM(STOK_KODU,TARIH,FIAT1,FIAT2) VALUES(?,?,?,?)");

    // About 12% of products get one of these notes in TBLSTOKBIL.
    const char *notes[] = {
        "Montaj sırasında yeni bağlantı cıvataları kullanılmalıdır.",
        "Ürün takım halinde satılır; tek taraf değişimi önerilmez.",
        "Sensörlü tiptir; aşınma ikaz kablosu ayrıca sipariş edilmelidir.",
        "Şase numarasına göre uygunluğu kontrol ediniz.",
        "Orijinal ekipman kalitesindedir. 2 yıl üretici garantilidir.",
        "İthal üründür; ambalaj üzerindeki üretim tarihini kontrol ediniz.",
        "Yağ değişiminde filtre ve conta birlikte değiştirilmelidir.",
        "Soğuk iklim paketli araçlarda farklı ölçü kullanılır.",
    };
    // About 1% of products carry one of these texts in UYARI.
    const char *warnings[] = {
        "Bu ürün takım halinde satılır. Tek adet sipariş vermeyiniz.",
        "Montaj öncesi şase numarası kontrolü yapınız.",
        "İthal ürün; teslim süresi 3-5 iş günüdür.",
        "Elektrikli parça iade kabul edilmez. Devam etmek istiyor musunuz?",
    };
    // Fixed rates used only to derive DOV_FIAT for brands whose currency is 1 or 2. For example,
    // list 420 at currency 1 gives 420 / 42 = 10.00. They are separate from the rates
    // buildSettings writes to TB_DOVIZ.
    const double usd = 42.0, eur = 48.5;
    // Products not marked new all share one creation time: 900 days before m_today, at 09:00.
    const QString createdBase = dts(QDateTime(m_today.addDays(-900), QTime(9, 0)));
    for (size_t idx = 0; idx < m_products.size(); ++idx) {
        const Product &p = m_products[idx];
        const Brand &brand = kBrands[p.brandIndex];
        // manufacturer part number in one of four house styles
        QString uretici;
        // The manufacturer code style depends on brandIndex modulo 4, so all products of one brand
        // share a style. Style 2, for example, looks like 47-3821-05, with the last part
        // zero-padded to two digits.
        switch (p.brandIndex % 4) {
        case 0: uretici = QStringLiteral("%1 %2 %3").arg(m_rng.range(100, 999)).arg(m_rng.range(100, 999)).arg(m_rng.range(100, 999)); break;
        case 1: uretici = QStringLiteral("%1%2").arg(QLatin1String(brand.prefix).left(2)).arg(m_rng.range(10000, 99999)); break;
        case 2: uretici = QStringLiteral("%1-%2-%3").arg(m_rng.range(10, 99)).arg(m_rng.range(1000, 9999)).arg(m_rng.range(1, 20), 2, 10, QLatin1Char('0')); break;
        default: uretici = QStringLiteral("%1 %2 %3").arg(QChar(u'A' + m_rng.below(26))).arg(m_rng.range(1000, 9999)).arg(QChar(u'A' + m_rng.below(26))); break;
        }
        // OEM numbers of the vehicle maker
        QStringList oems;
        // OEM numbers exist only for products with a fitment and use the first fit's make prefix.
        // Duplicates are removed so TB_STOKOEM gets distinct numbers, and the first one also
        // becomes ORJINAL_KOD.
        if (!p.fits.empty()) {
            const int make = p.fits.front() / 8;
            const int n = m_rng.range(1, 3);
            for (int k = 0; k < n; ++k)
                oems << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(kMakes[make].oemPrefix)).arg(m_rng.range(10, 99))
                            .arg(m_rng.range(100, 999)).arg(m_rng.range(100, 999));
            oems.removeDuplicates();
        }
        // stock of the three depots
        const bool factory = m_rng.chance(0.15);
        // The critical level is minQty (at least 1) times 1 to 4 and is shared by all three
        // depots. For example, minQty 4 and a draw of 3 give 12.
        const double kritik = double(qMax(1, p.minQty) * m_rng.range(1, 4));
        StockRow rows[3];
        // One uniform draw per depot picks the status from cumulative thresholds. Depot 1 (d == 0)
        // is more often in stock (55% against 45%), and depots 2 and 3 scale quantities to 40%.
        // Example for depot 1: r = 0.60 lies between 0.55 and 0.67 and gives 2KRT with a balance
        // of 1 to kritik. For a non-factory product the 3TOP band falls through to 4SU.
        for (int d = 0; d < 3; ++d) {
            const double r = m_rng.unit();
            const double scaleDepot = d == 0 ? 1.0 : 0.4;
            StockRow s{"1VAR", 0, 0, 0, 0, kritik};
            if (r < (d == 0 ? 0.55 : 0.45)) {
                s.durum = "1VAR";
                // An in-stock balance always exceeds the critical level: kritik + 1 + a scaled 1
                // to 120, rounded.
                s.bakiye = std::round(kritik + 1 + m_rng.range(1, 120) * scaleDepot);
            } else if (r < (d == 0 ? 0.67 : 0.55)) {
                s.durum = "2KRT";
                s.bakiye = double(m_rng.range(1, int(kritik)));
            } else if (r < (d == 0 ? 0.73 : 0.60)) {
                s.durum = "3YOL";
                // 30% of in-transit rows show a small negative balance, and the quantity on the
                // way is a multiple of minQty.
                s.bakiye = m_rng.chance(0.3) ? -double(m_rng.range(1, 5)) : 0;
                s.yolda = double(p.minQty * m_rng.range(5, 40));
            } else if (r < (d == 0 ? 0.76 : 0.62)) {
                s.durum = "3ARA";
                s.bakiye = 0;
            } else if (r < (d == 0 ? 0.79 : 0.64)) {
                s.durum = "3MAL";
                s.bakiye = 0;
                s.yolda = double(p.minQty * m_rng.range(2, 20));
            } else if (r < (d == 0 ? 0.82 : 0.65) && factory) {
                s.durum = "3TOP";
                s.bakiye = 0;
            } else if (r < (d == 0 ? 0.85 : 0.67)) {
                s.durum = "4SU";
                s.bakiye = 0;
            } else {
                s.durum = "5YOK";
                s.bakiye = m_rng.chance(0.08) ? -double(m_rng.range(1, 3)) : 0;
            }
            // giris is derived so that giris - cikis equals the balance. If a negative balance
            // makes giris negative, the excess moves into cikis. For example, balance -3 with
            // cikis 0 first gives giris -3, then becomes giris 0 and cikis 3, which still differ
            // by -3.
            s.cikis = double(m_rng.range(0, 400)) * scaleDepot;
            s.giris = s.bakiye + s.cikis;
            if (s.giris < 0) {
                s.cikis -= s.giris;
                s.giris = 0;
            }
            rows[d] = s;
        }
        // Only depot 1's in-transit products are remembered, with their quantity on the way, for
        // the later build steps.
        if (qstrcmp(rows[0].durum, "3YOL") == 0)
            m_inTransit.push_back({int(idx), rows[0].yolda});
        const int currency = brand.currency;
        // For any currency other than 1 or 2, DOV_FIAT is 0.
        const double dov = currency == 1 ? round2(p.listPrice / usd) : currency == 2 ? round2(p.listPrice / eur) : 0.0;
        // The shelf code is a letter from A to H followed by two zero-padded numbers, e.g.
        // C-07-03.
        const QString raf = QStringLiteral("%1-%2-%3").arg(QChar(u'A' + m_rng.below(8))).arg(m_rng.range(1, 40), 2, 10, QLatin1Char('0'))
                                .arg(m_rng.range(1, 6), 2, 10, QLatin1Char('0'));
        // The discount restriction is either 0 or 5 times range(1, 3).
        const int kisit = m_rng.chance(0.5) ? 5 * m_rng.range(1, 3) : 0;
        const QString uyari = m_rng.chance(0.01) ? QString::fromUtf8(warnings[m_rng.below(4)]) : QString();
        const QString aciklama = p.makes;
        // The first extra description gives a dimension only for shapes 0, 1 and 2: a diameter of
        // 240 to 358 mm in steps of 2, a thickness of 15 to 20 mm, or a height of 60 to 179 mm.
        // Other shapes get a null QString, which bindOne writes as empty text.
        const QString aciklama1 = p.shape == 0 ? QStringLiteral("Çap: %1 mm").arg(240 + 2 * m_rng.below(60))
                                : p.shape == 1 ? QStringLiteral("Kalınlık: %1 mm").arg(15 + m_rng.below(6))
                                : p.shape == 2 ? QStringLiteral("Yükseklik: %1 mm").arg(60 + m_rng.below(120))
                                               : QString();
        // Whether aciklama2 is a null or an empty QString, bindOne writes it as empty text, so
        // ACIKLAMA2 is never NULL here.
        const QString aciklama2 = p.sub2 == QLatin1String("OES") ? QStringLiteral("Orijinal ekipman kalitesi") : QString(QLatin1String(""));
        const double puan = m_rng.chance(0.3) ? double(m_rng.range(1, 10)) : 0.0;
        const int renk = m_rng.chance(0.05) ? m_rng.range(1, 3) : 0;
        const bool yeni = m_rng.chance(0.03);
        const QString created = yeni ? dts(QDateTime(m_today.addDays(-m_rng.below(30)), QTime(10, 0))) : createdBase;
        // About 2% get a previous code: the brand prefix, "-9" and the product's sorted position
        // zero-padded to five digits.
        const QString onceki = m_rng.chance(0.02) ? QStringLiteral("%1-9%2").arg(QLatin1String(brand.prefix)).arg(idx, 5, 10, QLatin1Char('0')) : QString();
        const QString tedarikci = factory ? QStringLiteral("Fabrika stoğunda %1 adet; %2 iş gününde depomuzda.")
                                                .arg(m_rng.range(20, 500)).arg(m_rng.range(2, 7))
                                          : QString();
        const QString search = foldTurkish(p.code + QLatin1Char(' ') + p.name + QLatin1Char(' ') + uretici + QLatin1Char(' ')
                                           + p.brand + QLatin1Char(' ') + oems.join(QLatin1Char(' ')));
        // FIAT_TARIHI stays empty text unless the product has a price change.
        const QString fiatTarihi = p.priceChangeDaysAgo >= 0 ? ds(m_today.addDays(-p.priceChangeDaysAgo)) : QString(QLatin1String(""));
        // SATIS_FIAT2 is 95% of list and ALIS_FIAT2 is 104% of the purchase price. STOKPUANDEGER
        // is half the points and AZAMI_STOK ten times the critical level. FIRSAT is set for about
        // 2% of products, and AKTIF is always 1.
        stok.run(p.code, p.name, uretici, oems.value(0), p.brand, p.main, p.sub, p.sub2, QString::fromLatin1(brand.prefix),
                 p.makes, p.unit, p.minQty, p.caseQty, p.kdv, p.listPrice, round2(p.listPrice * 0.95), p.purchasePrice,
                 round2(p.purchasePrice * 1.04), dov, currency, p.muadil, onceki, raf, kisit, uyari, aciklama, aciklama1,
                 aciklama2, factory ? 1 : 0, tedarikci, puan, puan * 0.5, renk, kritik, kritik * 10, yeni ? 1 : 0,
                 m_rng.chance(0.02) ? 1 : 0, 1, created, fiatTarihi, search);
        // Depots are numbered 1 to 3. SATSIPMIK repeats the in-transit quantity, and MUSSIPMIK is
        // always 0.
        for (int d = 0; d < 3; ++d) {
            const StockRow &s = rows[d];
            depo.run(p.code, d + 1, s.bakiye, s.giris, s.cikis, s.yolda, s.kritik, 0.0, s.yolda, s.durum);
        }
        // Each fit is decoded back as make f/8 and model f%8.
        for (quint16 f : p.fits)
            arac.run(p.code, QString::fromUtf8(kMakes[f / 8].name), QString::fromUtf8(kMakes[f / 8].models[f % 8]));
        // OEM rows name the first fit's make, the same make their numbers were built from. oems is
        // empty whenever fits is empty, so front() is not reached for such products.
        for (const QString &o : std::as_const(oems))
            oem.run(p.code, o, QString::fromUtf8(kMakes[p.fits.front() / 8].name));
        // Picture 1 is one of the two JPEGs of the product's shape. 20% of products get a second
        // picture (for shape 0, 30% of those get the animated GIF), and a quarter of those get a
        // third.
        if (p.picture) {
            resim.run(p.code, 1, m_jpgPictures[size_t(p.shape * 2 + m_rng.below(2))]);
            if (m_rng.chance(0.2)) {
                const bool animated = p.shape == 0 && m_rng.chance(0.3);
                resim.run(p.code, 2, animated ? m_animatedGif : m_otherPictures[size_t(m_rng.below(int(m_otherPictures.size())))]);
                if (m_rng.chance(0.25))
                    resim.run(p.code, 3, m_otherPictures[size_t(m_rng.below(int(m_otherPictures.size())))]);
            }
        }
        if (m_rng.chance(0.12))
            bilgi.run(p.code, QString::fromUtf8(notes[m_rng.below(int(std::size(notes)))]));
        if (p.priceChangeDaysAgo >= 0)
            fiyat.run(p.code, ds(m_today.addDays(-p.priceChangeDaysAgo)), p.oldPrice, p.listPrice);
        // Progress is reported every 4096 products, mapping the loop onto 20% to 55%. Halfway
        // through, for example, gives 20 + 17 = 37.
        if ((idx & 4095) == 0)
            progress(20 + int(35.0 * double(idx) / double(m_products.size())), QStringLiteral("Ürünler ve stok"));
    }
}

// Adds data that links existing products: complementary part sets, campaigns, customer-specific
// prices and the vehicle makers' price rows. It reads m_products, m_bySub, m_bySubMake and
// m_customers, so buildProducts and buildPeople must have run.
void Builder::buildCatalogueExtras()
{
    // complementary groups: parts that are changed together on one vehicle
    struct Kind { const char *title; const char *subs[6]; };
    // Each kind lists up to six sub-category codes; a nullptr ends the list early.
    const Kind kinds[] = {
        {"FREN BAKIM SETİ", {"FRN01", "FRN02", "FRN06", "YAG03", nullptr, nullptr}},
        {"PERİYODİK BAKIM SETİ", {"FLT01", "FLT02", "FLT03", "FLT04", "YAG01", "ELK01"}},
        {"TRİGER DEĞİŞİM SETİ", {"MTR01", "MTR02", "MTR06", "MTR07", "MTR04", nullptr}},
        {"ÖN TAKIM SETİ", {"SSP02", "SSP03", "SSP04", "SSP07", "SSP06", nullptr}},
        {"SOĞUTMA SİSTEMİ SETİ", {"SGT01", "SGT03", "MTR04", "YAG04", nullptr, nullptr}},
        {"DEBRİYAJ DEĞİŞİM SETİ", {"DBR01", "DBR02", "DBR03", "YAG02", nullptr, nullptr}},
    };
    // Linear search of kSub by code; returns -1 when no entry matches.
    auto subIndex = [](const char *code) {
        for (int i = 0; i < int(std::size(kSub)); ++i)
            if (qstrcmp(kSub[i].code, code) == 0)
                return i;
        return -1;
    };
    Stmt grup(m_db, "INSERT INTO tb_tamamlayici_urun(aciklama) VALUES(?)");
    Stmt detay(m_db, "INSERT INTO tb_tamamlayici_urundetay(tamamlayici_id,stok_kodu) VALUES(?,?)");
    // There are at least six groups, otherwise one per 400 products, cycling through the kinds.
    // For example, 20000 products give 50 groups.
    const int groups = qMax(6, m_productCount / 400);
    for (int g = 0; g < groups; ++g) {
        const Kind &kind = kinds[g % int(std::size(kinds))];
        const int make = m_rng.below(kMakeCount);
        QStringList members;
        for (const char *s : kind.subs) {
            if (!s)
                break;
            const int si = subIndex(s);
            // For each sub-category, the set prefers products whose first fit is the chosen make.
            // It falls back to any product of the sub-category, so one set can mix makes, and
            // empty sub-categories are skipped.
            const auto it = m_bySubMake.constFind(si * 16 + make);
            const std::vector<int> &pool = (it != m_bySubMake.constEnd() && !it->empty()) ? *it : m_bySub[size_t(si)];
            if (pool.empty())
                continue;
            members << m_products[size_t(pool[size_t(m_rng.below(int(pool.size())))])].code;
        }
        // A set with fewer than two distinct products is not written. Titles still use g+1, so
        // their numbers can have gaps.
        members.removeDuplicates();
        if (members.size() < 2)
            continue;
        // The insert id of the group row becomes tamamlayici_id for its detail rows.
        const qint64 id = grup.run(QString::fromUtf8(kMakes[make].name) + QLatin1Char(' ') + QString::fromUtf8(kind.title)
                                   + QStringLiteral(" %1").arg(g + 1));
        for (const QString &code : std::as_const(members))
            detay.run(id, code);
    }

    // campaigns: net-price and percent campaigns, a few already over
    Stmt kampanya(m_db, "INSERT INTO TB_KAMPANYA(STOK_KODU,KAMPANYA_TIPI,KMP_FIAT,KMP_ORAN,ACIKLAMA,BASLAMA,BITIS,AKTIF) VALUES(?,?,?,?,?,?,?,?)");
    // There are at least ten campaigns, otherwise one per 50 products. The same product may be
    // drawn more than once.
    const int campaigns = qMax(10, m_productCount / 50);
    for (int k = 0; k < campaigns; ++k) {
        const Product &p = randomProduct();
        const bool net = m_rng.chance(0.5);
        const bool over = m_rng.chance(0.1);
        // 10% of campaigns are already over: they started 60 days ago and ended 1 to 20 days ago.
        // The others started 0 to 20 days ago and end 5 to 45 days ahead.
        const QDate start = m_today.addDays(over ? -60 : -m_rng.range(0, 20));
        const QDate end = over ? m_today.addDays(-m_rng.range(1, 20)) : m_today.addDays(m_rng.range(5, 45));
        // The rate is five times range(2, 5). Type 1 stores a net price of list less the rate,
        // with KMP_ORAN 0; for example, 15 gives 85% of list. Type 2 stores only the rate,
        // described as "%15 indirim kampanyası".
        const double oran = 5.0 * m_rng.range(2, 5);
        kampanya.run(p.code, net ? 1 : 2, net ? round2(p.listPrice * (1 - oran / 100.0)) : 0.0, net ? 0.0 : oran,
                     net ? QStringLiteral("Net fiyat kampanyası") : QStringLiteral("%%1 indirim kampanyası").arg(oran),
                     ds(start), ds(end), 1);
    }

    // the customer's own prices and chains on single products
    Stmt ozel(m_db, "INSERT OR IGNORE INTO TB_CARISTOKISKONTO(CARI_KOD,STOK_KODU,ORAN1,ORAN2,ORAN3,ORAN4,ORAN5,ORAN6,ORAN7,OZEL_FIAT) VALUES(?,?,?,?,?,?,?,?,?,?)");
    // The first customer always gets 20 rows; each other customer gets 1 to 10 rows 10% of the
    // time. The statement uses INSERT OR IGNORE, so a row that conflicts with a table constraint
    // is skipped instead of aborting the build.
    for (size_t c = 0; c < m_customers.size(); ++c) {
        const int n = c == 0 ? 20 : (m_rng.chance(0.1) ? m_rng.range(1, 10) : 0);
        for (int k = 0; k < n; ++k) {
            const Product &p = randomProduct();
            ozel.run(m_customers[c].code, p.code, 30.0, 5.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                     m_rng.chance(0.4) ? round2(p.listPrice * 0.75) : 0.0);
        }
    }

    // the vehicle makers' own price list
    Stmt oemListe(m_db, "INSERT OR IGNORE INTO TB_OEMLISTE(oem,oem_kodu,oem_adi,oem_fiat,OEM_BIRIM,OEM_TARIH) VALUES(?,?,?,?,?,?)");
    // There are at least 20 draws, otherwise one per 60 products. Draws of products without a
    // fitment are skipped, so fewer rows can be written. The price is 1.5 to 2.4 times list, in TL
    // 70% of the time, dated 10 to 200 days back.
    const int oemRows = qMax(20, m_productCount / 60);
    for (int k = 0; k < oemRows; ++k) {
        const Product &p = randomProduct();
        if (p.fits.empty())
            continue;
        const int make = p.fits.front() / 8;
        oemListe.run(QString::fromUtf8(kMakes[make].name),
                     QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(kMakes[make].oemPrefix)).arg(m_rng.range(10, 99))
                         .arg(m_rng.range(100, 999)).arg(m_rng.range(100, 999)),
                     QString::fromUtf8(kSub[p.subIndex].product), round2(p.listPrice * m_rng.real(1.5, 2.4)),
                     m_rng.chance(0.7) ? "TL" : "EUR", ds(m_today.addDays(-m_rng.range(10, 200))));
    }
}

} // namespace varendo::server::demo
