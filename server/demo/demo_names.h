/*
 * Holds the fixed tables the demo generator draws its catalogue, customers and vehicles from:
 * categories, price terms, technical variants, quality grades, brands, makes and models, engines,
 * positions, cities, regions, and name parts for people and firms. The tables are linked by codes:
 * each sub-category code starts with its main category's code, kSubVariants is keyed by
 * sub-category code, and each city's last field is a region code from kRegions. Shorter fixed-size
 * lists end in null pointers, so code that reads them must stop at or skip the first nullptr. The
 * strings hold Turkish capitals such as İ, Ş and Ğ, so folding or comparing them takes more than
 * ASCII rules.
 */
#pragma once
// Word lists of the demo distributor. Every brand, make and model name here is invented.

namespace varendo::server::demo::names {

// code starts with a kMain code (FRN01 under FRN). product is the upper-case name written for the
// part, and shape is an index into the list below. priceLo is below priceHi in every row, and
// caseQty is never below minQty (ELK06 sells from 10 in cases of 100).
struct SubCategory { const char *code; const char *description; const char *product; int shape;
                     double priceLo, priceHi; int minQty, caseQty; const char *unit; };
// The code is the three-letter prefix shared by the codes of its kSub rows.
struct MainCategory { const char *code; const char *description; };

// Shapes: 0 Disc, 1 Pad, 2 Filter, 3 Shock, 4 Plug, 5 Bulb, 6 Gear, 7 Belt, 8 Pump, 9 Radiator,
// 10 Bottle, 11 Mirror (PartShape order).
inline const MainCategory kMain[] = {
    {"FRN", "Fren Sistemi"}, {"MTR", "Motor Parçaları"}, {"SSP", "Süspansiyon ve Direksiyon"},
    {"ELK", "Elektrik ve Ateşleme"}, {"FLT", "Filtreler"}, {"SGT", "Soğutma ve Klima"},
    {"DBR", "Debriyaj ve Şanzıman"}, {"EGZ", "Egzoz Sistemi"}, {"KAR", "Kaporta ve Aydınlatma"},
    {"YAG", "Yağlar ve Kimyasallar"},
};

// Forty-nine rows, grouped in kMain order: six brake, seven engine, seven suspension, six
// electrical, four filter, four cooling, four clutch, three exhaust, four body and four oil rows.
// Every shape value lies within 0 to 11, and one caseQty of 1 (as for radiators) means the part is
// packed singly.
inline const SubCategory kSub[] = {
    {"FRN01", "Fren Balatası", "FREN BALATASI", 1, 450, 2400, 1, 10, "TAKIM"},
    {"FRN02", "Fren Diski", "FREN DİSKİ", 0, 900, 4800, 2, 2, "ADET"},
    {"FRN03", "Fren Kampanası", "FREN KAMPANASI", 0, 700, 2600, 1, 4, "ADET"},
    {"FRN04", "Fren Merkezi", "FREN ANA MERKEZİ", 8, 800, 3900, 1, 6, "ADET"},
    {"FRN05", "ABS Sensörü", "ABS SENSÖRÜ", 4, 350, 1900, 1, 20, "ADET"},
    {"FRN06", "Fren Hortumu", "FREN HORTUMU", 7, 120, 650, 2, 50, "ADET"},
    {"MTR01", "Triger Seti", "TRİGER SETİ", 7, 1400, 7800, 1, 5, "SET"},
    {"MTR02", "Su Pompası", "DEVİRDAİM POMPASI", 8, 900, 4200, 1, 8, "ADET"},
    {"MTR03", "Conta Takımı", "SİLİNDİR KAPAK CONTASI", 6, 250, 2600, 1, 20, "ADET"},
    {"MTR04", "Termostat", "TERMOSTAT", 8, 220, 1400, 1, 24, "ADET"},
    {"MTR05", "Motor Takozu", "MOTOR TAKOZU", 6, 300, 1800, 1, 10, "ADET"},
    {"MTR06", "Kanallı Kayış", "KANALLI KAYIŞ", 7, 150, 900, 1, 25, "ADET"},
    {"MTR07", "Gergi Rulmanı", "GERGİ RULMANI", 6, 250, 1500, 1, 20, "ADET"},
    {"SSP01", "Amortisör", "AMORTİSÖR", 3, 900, 4500, 1, 4, "ADET"},
    {"SSP02", "Rotil", "ROTİL", 6, 180, 950, 1, 20, "ADET"},
    {"SSP03", "Salıncak", "SALINCAK", 6, 600, 3100, 1, 6, "ADET"},
    {"SSP04", "Z Rot", "Z ROT", 6, 150, 800, 2, 20, "ADET"},
    {"SSP05", "Helezon Yay", "HELEZON YAY", 3, 500, 2200, 2, 2, "ADET"},
    {"SSP06", "Porya Rulmanı", "PORYA RULMANI", 6, 450, 2600, 1, 10, "ADET"},
    {"SSP07", "Rot Başı", "ROT BAŞI", 6, 160, 900, 1, 20, "ADET"},
    {"ELK01", "Buji", "BUJİ", 4, 90, 480, 4, 40, "ADET"},
    {"ELK02", "Ateşleme Bobini", "ATEŞLEME BOBİNİ", 4, 600, 3200, 1, 12, "ADET"},
    {"ELK03", "Şarj Dinamosu", "ŞARJ DİNAMOSU", 8, 2800, 9800, 1, 1, "ADET"},
    {"ELK04", "Marş Motoru", "MARŞ MOTORU", 8, 2600, 9200, 1, 1, "ADET"},
    {"ELK05", "Sensörler", "EKSANTRİK SENSÖRÜ", 4, 250, 1800, 1, 20, "ADET"},
    {"ELK06", "Ampul", "AMPUL", 5, 25, 220, 10, 100, "ADET"},
    {"FLT01", "Yağ Filtresi", "YAĞ FİLTRESİ", 2, 90, 450, 1, 24, "ADET"},
    {"FLT02", "Hava Filtresi", "HAVA FİLTRESİ", 2, 120, 650, 1, 12, "ADET"},
    {"FLT03", "Polen Filtresi", "POLEN FİLTRESİ", 2, 100, 550, 1, 24, "ADET"},
    {"FLT04", "Yakıt Filtresi", "YAKIT FİLTRESİ", 2, 140, 900, 1, 12, "ADET"},
    {"SGT01", "Radyatör", "MOTOR SU RADYATÖRÜ", 9, 1600, 6800, 1, 1, "ADET"},
    {"SGT02", "Fan Motoru", "RADYATÖR FAN MOTORU", 8, 900, 3800, 1, 2, "ADET"},
    {"SGT03", "Radyatör Hortumu", "RADYATÖR ÜST HORTUMU", 7, 120, 750, 1, 20, "ADET"},
    {"SGT04", "Klima Kompresörü", "KLİMA KOMPRESÖRÜ", 8, 5200, 16800, 1, 1, "ADET"},
    {"DBR01", "Debriyaj Seti", "DEBRİYAJ SETİ", 0, 2200, 8900, 1, 2, "SET"},
    {"DBR02", "Volan", "ÇİFT KÜTLELİ VOLAN", 6, 6500, 18500, 1, 1, "ADET"},
    {"DBR03", "Şanzıman Takozu", "ŞANZIMAN TAKOZU", 6, 260, 1400, 1, 10, "ADET"},
    {"DBR04", "Aks Körüğü", "AKS KÖRÜĞÜ", 6, 90, 420, 1, 25, "ADET"},
    {"EGZ01", "Susturucu", "EGZOZ SUSTURUCU", 2, 600, 2900, 1, 2, "ADET"},
    {"EGZ02", "Katalitik Konvertör", "KATALİTİK KONVERTÖR", 2, 3800, 12500, 1, 1, "ADET"},
    {"EGZ03", "Egzoz Contası", "EGZOZ MANİFOLD CONTASI", 6, 60, 350, 1, 50, "ADET"},
    {"KAR01", "Far", "FAR", 5, 1800, 9500, 1, 1, "ADET"},
    {"KAR02", "Stop Lambası", "STOP LAMBASI", 5, 700, 3400, 1, 2, "ADET"},
    {"KAR03", "Dikiz Aynası", "DIŞ DİKİZ AYNASI", 11, 650, 3200, 1, 2, "ADET"},
    {"KAR04", "Silecek", "SİLECEK SÜPÜRGESİ", 7, 90, 520, 1, 25, "ADET"},
    {"YAG01", "Motor Yağı", "MOTOR YAĞI 5W-30 4 LT", 10, 850, 2300, 1, 4, "ADET"},
    {"YAG02", "Şanzıman Yağı", "ŞANZIMAN YAĞI 75W-90 1 LT", 10, 280, 900, 1, 12, "ADET"},
    {"YAG03", "Fren Hidroliği", "FREN HİDROLİĞİ DOT 4 500 ML", 10, 120, 380, 1, 24, "ADET"},
    {"YAG04", "Antifriz", "ANTİFRİZ KONSANTRE 3 LT", 10, 260, 780, 1, 6, "ADET"},
};

// Customer price terms: general discounts of the order, payment days and the default chain.
struct Kosul { const char *code; const char *description; double genel[3]; int vade; double chain[3]; };
// Five term sets. genel holds three order discounts and chain three default discounts, with zeros
// marking unused steps; vade is the payment days. K4 has all general discounts at zero and zero
// days, while K5 is the only set with three non-zero general discounts.
inline const Kosul kKosullar[] = {
    {"K1", "ANA BAYİ", {5, 3, 0}, 60, {25, 10, 5}},
    {"K2", "BAYİ", {5, 0, 0}, 45, {20, 10, 0}},
    {"K3", "SERVİS", {3, 0, 0}, 30, {15, 5, 0}},
    {"K4", "PERAKENDE", {0, 0, 0}, 0, {10, 0, 0}},
    {"K5", "FİLO", {4, 2, 1}, 60, {20, 5, 2}},
};

// Technical details written after the name of some kinds of parts.
struct SubVariant { const char *code; const char *variants[6]; };
// Each list has six slots, and a shorter list is padded with nullptr at its end. The real variants
// are the slots before the first null: ELK01 has four, FLT01 two, and ELK06, KAR04 and MTR06 all
// six. Every key is a code present in kSub.
inline const SubVariant kSubVariants[] = {
    {"ELK06", {"H1 12V 55W", "H4 12V 60/55W", "H7 12V 55W", "W5W 12V", "P21W 12V", "D1S 85V 35W"}},
    {"ELK01", {"NİKEL", "PLATİN", "İRİDYUM", "ÇİFT PLATİN", nullptr, nullptr}},
    {"FLT01", {"(SPİN-ON)", "(KARTUŞ)", nullptr, nullptr, nullptr, nullptr}},
    {"FLT03", {"(AKTİF KARBONLU)", "(STANDART)", nullptr, nullptr, nullptr, nullptr}},
    {"KAR04", {"450 MM", "500 MM", "550 MM", "600 MM", "650 MM", "700 MM"}},
    {"MTR06", {"6PK1200", "6PK1538", "5PK1100", "4PK850", "6PK2100", "7PK1750"}},
    {"SSP01", {"GAZLI", "YAĞLI", "SPOR GAZLI", nullptr, nullptr, nullptr}},
    {"FRN01", {"SENSÖRLÜ", "SENSÖRSÜZ", "SERAMİK", nullptr, nullptr, nullptr}},
    {"FRN02", {"HAVALI", "DÜZ", "DELİKLİ", nullptr, nullptr, nullptr}},
    {"DBR01", {"3'LÜ SET", "2'Lİ SET", "RULMANLI SET", nullptr, nullptr, nullptr}},
};

// Six code and description pairs, each code three letters.
inline const char *const kSub2[][2] = {
    {"OES", "Orijinal Ekipman"}, {"ESD", "Eşdeğer"}, {"YRL", "Yerli Üretim"}, {"ITH", "İthal"},
    {"PRM", "Premium Seri"}, {"EKO", "Ekonomik Seri"},
};

// Product brands (suppliers), invented. The third field: price factor; fourth: currency 0 TL,
// 1 USD, 2 EUR.
struct Brand { const char *name; const char *prefix; double factor; int currency; const char *country; };
// Twenty-four brands, each with a three-letter prefix. Factors run from 0.70 to 1.25, and the
// currency is 0, 1 or 2 as the comment above gives. Every brand priced in 0 has a factor below
// 1.00.
inline const Brand kBrands[] = {
    {"FRENOKS", "FRX", 1.00, 2, "Almanya"}, {"DURAPART", "DRP", 0.85, 0, "Türkiye"},
    {"MOTORVA", "MTV", 1.10, 2, "İtalya"}, {"KAYAFLEX", "KYF", 0.90, 0, "Türkiye"},
    {"STELMAR", "STM", 1.15, 2, "Almanya"}, {"ORVINO", "ORV", 1.05, 2, "İspanya"},
    {"NOVADISK", "NVD", 0.95, 1, "Kore"}, {"TERMAKS", "TRM", 0.80, 0, "Türkiye"},
    {"AKSATEK", "AKS", 0.88, 0, "Türkiye"}, {"ZEYTRON", "ZYT", 1.20, 1, "Japonya"},
    {"VOLKARIS", "VLK", 1.00, 2, "Fransa"}, {"LUMAVEX", "LMV", 0.92, 2, "Polonya"},
    {"FILTROS", "FLT", 0.75, 0, "Türkiye"}, {"SPARKO", "SPK", 1.08, 1, "Japonya"},
    {"AMORTEX", "AMX", 1.02, 2, "Hollanda"}, {"RULMAKS", "RLM", 0.82, 0, "Türkiye"},
    {"EGZOTEK", "EGZ", 0.78, 0, "Türkiye"}, {"IŞIKTAŞ", "ISK", 0.70, 0, "Türkiye"},
    {"ÇELİKFREN", "CLF", 0.76, 0, "Türkiye"}, {"GÜÇLÜ OTO", "GCL", 0.72, 0, "Türkiye"},
    {"PISTOVA", "PST", 1.12, 2, "Çekya"}, {"DELTRAKS", "DLT", 0.98, 1, "Tayvan"},
    {"VARESCO", "VRS", 1.25, 2, "İtalya"}, {"TORKAN", "TRK", 0.86, 0, "Türkiye"},
};

// Vehicle makes and models, invented.
struct Make { const char *name; const char *oemPrefix; const char *models[7]; };
// Twelve makes with a two-letter OEM prefix. Each model list has seven slots padded with nullptr;
// no make fills all seven and the first fills six, so a reader must stop at the first null.
inline const Make kMakes[] = {
    {"TORAK", "TK", {"T10", "T20 SEDAN", "T20 HB", "T30 SW", "TORAK PANEL", "T50 SUV", nullptr}},
    {"VELORA", "VL", {"V3", "V5 HATCHBACK", "V7 SEDAN", "VISTA", "V9 COUPE", nullptr, nullptr}},
    {"KARMEN", "KM", {"KARMEN 1.2", "KARMEN CITY", "KARMEN GT", "KARMEN VAN", nullptr, nullptr, nullptr}},
    {"ASTRUM", "AS", {"A100", "A200", "A300 EXECUTIVE", "A-CROSS", "A-VAN", nullptr, nullptr}},
    {"NOVAK", "NV", {"NOVAK 3", "NOVAK 5", "NOVAK 7", "NOVAK PICKUP", nullptr, nullptr, nullptr}},
    {"RENZO", "RZ", {"RENZO MİNİ", "RENZO SPORT", "RENZO LUSSO", "RENZO CARGO", nullptr, nullptr, nullptr}},
    {"MİRAL", "MR", {"MİRAL ECO", "MİRAL PLUS", "MİRAL MAX", nullptr, nullptr, nullptr, nullptr}},
    {"OTAŞ", "OT", {"OTAŞ 131", "OTAŞ 141", "OTAŞ 151 SW", "OTAŞ YÜK", nullptr, nullptr, nullptr}},
    {"DORUK", "DR", {"DORUK 4X4", "DORUK SX", "DORUK TREK", nullptr, nullptr, nullptr, nullptr}},
    {"LORENA", "LR", {"LORENA S", "LORENA L", "LORENA XL", "LORENA E", nullptr, nullptr, nullptr}},
    {"KAPTAN", "KP", {"KAPTAN 35", "KAPTAN 50", "KAPTAN 75 KAMYON", nullptr, nullptr, nullptr, nullptr}},
    {"SEFER", "SF", {"SEFER MİDİBÜS", "SEFER OTOBÜS", "SEFER MİNİBÜS", nullptr, nullptr, nullptr, nullptr}},
};

// Ten engine descriptions, each a displacement followed by a fuel or kind.
inline const char *const kEngines[] = {"1.2 BENZİN", "1.4 BENZİN", "1.6 BENZİN", "1.3 DİZEL", "1.5 DİZEL",
                                       "1.6 DİZEL", "2.0 DİZEL", "1.0 TURBO", "1.8 LPG", "2.2 DİZEL"};
// Six mounting positions, from the plain front and rear to the four corners.
inline const char *const kPositions[] = {"ÖN", "ARKA", "ÖN SAĞ", "ÖN SOL", "ARKA SAĞ", "ARKA SOL"};

// il is the province and ilce its districts; every city fills all five district slots, so none
// holds a null. alan is a three-digit area code, and bolge a code that appears in kRegions.
struct City { const char *il; const char *ilce[5]; const char *alan; const char *bolge; };
inline const City kCities[] = {
    {"İSTANBUL", {"ÜMRANİYE", "BAĞCILAR", "İKİTELLİ", "KARTAL", "ESENYURT"}, "216", "MAR"},
    {"ANKARA", {"OSTİM", "SİTELER", "ETİMESGUT", "YENİMAHALLE", "ÇANKAYA"}, "312", "IA"},
    {"İZMİR", {"BORNOVA", "KARŞIYAKA", "BUCA", "ÇİĞLİ", "GAZİEMİR"}, "232", "EGE"},
    {"BURSA", {"NİLÜFER", "OSMANGAZİ", "YILDIRIM", "İNEGÖL", "GEMLİK"}, "224", "MAR"},
    {"KONYA", {"SELÇUKLU", "KARATAY", "MERAM", "EREĞLİ", "AKŞEHİR"}, "332", "IA"},
    {"ADANA", {"SEYHAN", "ÇUKUROVA", "YÜREĞİR", "CEYHAN", "KOZAN"}, "322", "AKD"},
    {"GAZİANTEP", {"ŞAHİNBEY", "ŞEHİTKAMİL", "NİZİP", "İSLAHİYE", "OĞUZELİ"}, "342", "GDA"},
    {"KAYSERİ", {"MELİKGAZİ", "KOCASİNAN", "TALAS", "DEVELİ", "YAHYALI"}, "352", "IA"},
    {"ESKİŞEHİR", {"ODUNPAZARI", "TEPEBAŞI", "SİVRİHİSAR", "ÇİFTELER", "ALPU"}, "222", "IA"},
    {"SAMSUN", {"İLKADIM", "ATAKUM", "CANİK", "BAFRA", "ÇARŞAMBA"}, "362", "KAR"},
    {"TRABZON", {"ORTAHİSAR", "AKÇAABAT", "YOMRA", "OF", "ARAKLI"}, "462", "KAR"},
    {"ANTALYA", {"KEPEZ", "MURATPAŞA", "KONYAALTI", "ALANYA", "MANAVGAT"}, "242", "AKD"},
    {"DİYARBAKIR", {"BAĞLAR", "KAYAPINAR", "YENİŞEHİR", "SUR", "ERGANİ"}, "412", "GDA"},
    {"ERZURUM", {"YAKUTİYE", "PALANDÖKEN", "AZİZİYE", "OLTU", "HORASAN"}, "442", "DOG"},
    {"DENİZLİ", {"MERKEZEFENDİ", "PAMUKKALE", "ÇİVRİL", "ACIPAYAM", "TAVAS"}, "258", "EGE"},
    {"SAKARYA", {"ADAPAZARI", "SERDİVAN", "HENDEK", "AKYAZI", "SAPANCA"}, "264", "MAR"},
    {"MANİSA", {"YUNUSEMRE", "ŞEHZADELER", "AKHİSAR", "TURGUTLU", "SALİHLİ"}, "236", "EGE"},
    {"MALATYA", {"BATTALGAZİ", "YEŞİLYURT", "DOĞANŞEHİR", "DARENDE", "AKÇADAĞ"}, "422", "DOG"},
};

// Seven code and name pairs; every bolge used in kCities matches one of these codes.
inline const char *const kRegions[][2] = {
    {"MAR", "MARMARA"}, {"IA", "İÇ ANADOLU"}, {"EGE", "EGE"}, {"AKD", "AKDENİZ"},
    {"KAR", "KARADENİZ"}, {"GDA", "GÜNEYDOĞU ANADOLU"}, {"DOG", "DOĞU ANADOLU"},
};

// Forty surnames, ten to a row.
inline const char *const kSurnames[] = {
    "YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "YILDIRIM", "ÖZTÜRK", "AYDIN", "ÖZDEMİR",
    "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN", "ÇETİN", "KARA", "KOÇ", "KURT", "ÖZKAN", "ŞİMŞEK",
    "POLAT", "ÖZCAN", "KORKMAZ", "ÇAKIR", "ERDOĞAN", "YAVUZ", "CAN", "ACAR", "AKSOY", "GÜLER",
    "TEKİN", "AKTAŞ", "GÜNEŞ", "BOZKURT", "ERDEM", "ÜNAL", "ATEŞ", "BULUT", "KESKİN", "TUNÇ",
};
// Twenty first names.
inline const char *const kFirstNames[] = {
    "MEHMET", "AHMET", "MUSTAFA", "ALİ", "HÜSEYİN", "HASAN", "İBRAHİM", "MURAT", "ÖMER", "EMRE",
    "AYŞE", "FATMA", "ZEYNEP", "ELİF", "BURAK", "SERKAN", "GÖKHAN", "ÖZGÜR", "ŞÜKRÜ", "İSMAİL",
};
// Twelve firm kinds, each a suffix for a firm name.
inline const char *const kFirmKinds[] = {
    "OTO YEDEK PARÇA LTD. ŞTİ.", "OTOMOTİV SAN. VE TİC. A.Ş.", "OTO SERVİS", "OTO ELEKTRİK",
    "YEDEK PARÇA TİC.", "OTOMOTİV", "OTO SANAYİ LTD. ŞTİ.", "FREN VE DEBRİYAJ SERVİSİ",
    "RADYATÖR VE KLİMA", "ROT BALANS SERVİSİ", "FİLO HİZMETLERİ A.Ş.", "MOTOR YENİLEME",
};
// Five customer groups.
inline const char *const kGroups[] = {"BAYİ", "SERVİS", "PERAKENDE", "FİLO", "TOPTAN"};

} // namespace varendo::server::demo::names
