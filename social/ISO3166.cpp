/*
 * Parses a fixed text table of countries into records once and answers lookups on them by code or
 * by name. The first call to collection runs Build, which cuts each line at its bars; after that
 * the same vector serves for the life of the program. The four lookups differ only in the test
 * they give to First, which walks the vector from the top and stops at the first match. Nothing
 * changes the rows after they are built, so the order of the table is also the order of search.
 */
#include "social/ISO3166.h"

#include <sstream>
#include <string>

namespace {

// Name|alpha-2|alpha-3|numeric, one row a line.
constexpr std::string_view kTable = R"(Afghanistan|AF|AFG|4
Åland Islands|AX|ALA|248
Albania|AL|ALB|8
Algeria|DZ|DZA|12
American Samoa|AS|ASM|16
Andorra|AD|AND|20
Angola|AO|AGO|24
Anguilla|AI|AIA|660
Antarctica|AQ|ATA|10
Antigua and Barbuda|AG|ATG|28
Argentina|AR|ARG|32
Armenia|AM|ARM|51
Aruba|AW|ABW|533
Australia|AU|AUS|36
Austria|AT|AUT|40
Azerbaijan|AZ|AZE|31
Bahamas|BS|BHS|44
Bahrain|BH|BHR|48
Bangladesh|BD|BGD|50
Barbados|BB|BRB|52
Belarus|BY|BLR|112
Belgium|BE|BEL|56
Belize|BZ|BLZ|84
Benin|BJ|BEN|204
Bermuda|BM|BMU|60
Bhutan|BT|BTN|64
Bolivia (Plurinational State of)|BO|BOL|68
Bonaire, Sint Eustatius and Saba|BQ|BES|535
Bosnia and Herzegovina|BA|BIH|70
Botswana|BW|BWA|72
Bouvet Island|BV|BVT|74
Brazil|BR|BRA|76
British Indian Ocean Territory|IO|IOT|86
Brunei Darussalam|BN|BRN|96
Bulgaria|BG|BGR|100
Burkina Faso|BF|BFA|854
Burundi|BI|BDI|108
Cabo Verde|CV|CPV|132
Cambodia|KH|KHM|116
Cameroon|CM|CMR|120
Canada|CA|CAN|124
Cayman Islands|KY|CYM|136
Central African Republic|CF|CAF|140
Chad|TD|TCD|148
Chile|CL|CHL|152
China|CN|CHN|156
Christmas Island|CX|CXR|162
Cocos (Keeling) Islands|CC|CCK|166
Colombia|CO|COL|170
Comoros|KM|COM|174
Congo|CG|COG|178
Congo (Democratic Republic of the)|CD|COD|180
Cook Islands|CK|COK|184
Costa Rica|CR|CRI|188
Côte d'Ivoire|CI|CIV|384
Croatia|HR|HRV|191
Cuba|CU|CUB|192
Curaçao|CW|CUW|531
Cyprus|CY|CYP|196
Czech Republic|CZ|CZE|203
Denmark|DK|DNK|208
Djibouti|DJ|DJI|262
Dominica|DM|DMA|212
Dominican Republic|DO|DOM|214
Ecuador|EC|ECU|218
Egypt|EG|EGY|818
El Salvador|SV|SLV|222
Equatorial Guinea|GQ|GNQ|226
Eritrea|ER|ERI|232
Estonia|EE|EST|233
Ethiopia|ET|ETH|231
Falkland Islands (Malvinas)|FK|FLK|238
Faroe Islands|FO|FRO|234
Fiji|FJ|FJI|242
Finland|FI|FIN|246
France|FR|FRA|250
French Guiana|GF|GUF|254
French Polynesia|PF|PYF|258
French Southern Territories|TF|ATF|260
Gabon|GA|GAB|266
Gambia|GM|GMB|270
Georgia|GE|GEO|268
Germany|DE|DEU|276
Ghana|GH|GHA|288
Gibraltar|GI|GIB|292
Greece|GR|GRC|300
Greenland|GL|GRL|304
Grenada|GD|GRD|308
Guadeloupe|GP|GLP|312
Guam|GU|GUM|316
Guatemala|GT|GTM|320
Guernsey|GG|GGY|831
Guinea|GN|GIN|324
Guinea-Bissau|GW|GNB|624
Guyana|GY|GUY|328
Haiti|HT|HTI|332
Heard Island and McDonald Islands|HM|HMD|334
Holy See|VA|VAT|336
Honduras|HN|HND|340
Hong Kong|HK|HKG|344
Hungary|HU|HUN|348
Iceland|IS|ISL|352
India|IN|IND|356
Indonesia|ID|IDN|360
Iran (Islamic Republic of)|IR|IRN|364
Iraq|IQ|IRQ|368
Ireland|IE|IRL|372
Isle of Man|IM|IMN|833
Israel|IL|ISR|376
Italy|IT|ITA|380
Jamaica|JM|JAM|388
Japan|JP|JPN|392
Jersey|JE|JEY|832
Jordan|JO|JOR|400
Kazakhstan|KZ|KAZ|398
Kenya|KE|KEN|404
Kiribati|KI|KIR|296
Korea (Democratic People's Republic of)|KP|PRK|408
Korea (Republic of)|KR|KOR|410
Kuwait|KW|KWT|414
Kyrgyzstan|KG|KGZ|417
Lao People's Democratic Republic|LA|LAO|418
Latvia|LV|LVA|428
Lebanon|LB|LBN|422
Lesotho|LS|LSO|426
Liberia|LR|LBR|430
Libya|LY|LBY|434
Liechtenstein|LI|LIE|438
Lithuania|LT|LTU|440
Luxembourg|LU|LUX|442
Macao|MO|MAC|446
Macedonia (the former Yugoslav Republic of)|MK|MKD|807
Madagascar|MG|MDG|450
Malawi|MW|MWI|454
Malaysia|MY|MYS|458
Maldives|MV|MDV|462
Mali|ML|MLI|466
Malta|MT|MLT|470
Marshall Islands|MH|MHL|584
Martinique|MQ|MTQ|474
Mauritania|MR|MRT|478
Mauritius|MU|MUS|480
Mayotte|YT|MYT|175
Mexico|MX|MEX|484
Micronesia (Federated States of)|FM|FSM|583
Moldova (Republic of)|MD|MDA|498
Monaco|MC|MCO|492
Mongolia|MN|MNG|496
Montenegro|ME|MNE|499
Montserrat|MS|MSR|500
Morocco|MA|MAR|504
Mozambique|MZ|MOZ|508
Myanmar|MM|MMR|104
Namibia|NA|NAM|516
Nauru|NR|NRU|520
Nepal|NP|NPL|524
Netherlands|NL|NLD|528
New Caledonia|NC|NCL|540
New Zealand|NZ|NZL|554
Nicaragua|NI|NIC|558
Niger|NE|NER|562
Nigeria|NG|NGA|566
Niue|NU|NIU|570
Norfolk Island|NF|NFK|574
Northern Mariana Islands|MP|MNP|580
Norway|NO|NOR|578
Oman|OM|OMN|512
Pakistan|PK|PAK|586
Palau|PW|PLW|585
Palestine, State of|PS|PSE|275
Panama|PA|PAN|591
Papua New Guinea|PG|PNG|598
Paraguay|PY|PRY|600
Peru|PE|PER|604
Philippines|PH|PHL|608
Pitcairn|PN|PCN|612
Poland|PL|POL|616
Portugal|PT|PRT|620
Puerto Rico|PR|PRI|630
Qatar|QA|QAT|634
Réunion|RE|REU|638
Romania|RO|ROU|642
Russian Federation|RU|RUS|643
Rwanda|RW|RWA|646
Saint Barthélemy|BL|BLM|652
Saint Helena, Ascension and Tristan da Cunha|SH|SHN|654
Saint Kitts and Nevis|KN|KNA|659
Saint Lucia|LC|LCA|662
Saint Martin (French part)|MF|MAF|663
Saint Pierre and Miquelon|PM|SPM|666
Saint Vincent and the Grenadines|VC|VCT|670
Samoa|WS|WSM|882
San Marino|SM|SMR|674
Sao Tome and Principe|ST|STP|678
Saudi Arabia|SA|SAU|682
Senegal|SN|SEN|686
Serbia|RS|SRB|688
Seychelles|SC|SYC|690
Sierra Leone|SL|SLE|694
Singapore|SG|SGP|702
Sint Maarten (Dutch part)|SX|SXM|534
Slovakia|SK|SVK|703
Slovenia|SI|SVN|705
Solomon Islands|SB|SLB|90
Somalia|SO|SOM|706
South Africa|ZA|ZAF|710
South Georgia and the South Sandwich Islands|GS|SGS|239
South Sudan|SS|SSD|728
Spain|ES|ESP|724
Sri Lanka|LK|LKA|144
Sudan|SD|SDN|729
Suriname|SR|SUR|740
Svalbard and Jan Mayen|SJ|SJM|744
Swaziland|SZ|SWZ|748
Sweden|SE|SWE|752
Switzerland|CH|CHE|756
Syrian Arab Republic|SY|SYR|760
Taiwan, Province of China|TW|TWN|158
Tajikistan|TJ|TJK|762
Tanzania, United Republic of|TZ|TZA|834
Thailand|TH|THA|764
Timor-Leste|TL|TLS|626
Togo|TG|TGO|768
Tokelau|TK|TKL|772
Tonga|TO|TON|776
Trinidad and Tobago|TT|TTO|780
Tunisia|TN|TUN|788
Turkey|TR|TUR|792
Turkmenistan|TM|TKM|795
Turks and Caicos Islands|TC|TCA|796
Tuvalu|TV|TUV|798
Uganda|UG|UGA|800
Ukraine|UA|UKR|804
United Arab Emirates|AE|ARE|784
United Kingdom of Great Britain and Northern Ireland|GB|GBR|826
United States of America|US|USA|840
United States Minor Outlying Islands|UM|UMI|581
Uruguay|UY|URY|858
Uzbekistan|UZ|UZB|860
Vanuatu|VU|VUT|548
Venezuela (Bolivarian Republic of)|VE|VEN|862
Viet Nam|VN|VNM|704
Virgin Islands (British)|VG|VGB|92
Virgin Islands (U.S.)|VI|VIR|850
Wallis and Futuna|WF|WLF|876
Western Sahara|EH|ESH|732
Yemen|YE|YEM|887
Zambia|ZM|ZMB|894
Zimbabwe|ZW|ZWE|716
)";

// Turns the text into records, one for each line and in the same order. A row must have exactly
// three bars, and its last field must start with a number: std::stoi throws on text that has none,
// and the exception would leave through whichever lookup came first. A name may hold commas,
// brackets and apostrophes, but no bar.
std::vector<ISO3166Country> Build() {
  std::vector<ISO3166Country> rows;
  // The stream reads from a std::string, so the view is copied into one; that copy lives only for
  // this call.
  std::istringstream lines{std::string(kTable)};
  for (std::string line; std::getline(lines, line);) {
    // A blank line has no fields to cut and would make std::stoi throw, so it is passed over.
    if (line.empty()) continue;
    // The three bars bound the four fields. For "Albania|AL|ALB|8" they stand at 7, 10 and 14, so
    // the name is the first 7 characters, the next field starts at 8 and has 10 - 7 - 1 = 2
    // characters, the third starts at 11 and has 14 - 10 - 1 = 3, and the number is read from 15
    // on.
    const auto a = line.find('|');
    const auto b = line.find('|', a + 1);
    const auto c = line.find('|', b + 1);
    // The arguments follow the order of the constructor: name, two-letter code, three-letter code,
    // number. The three texts have the same type, so swapping two of them would still compile.
    rows.emplace_back(line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1, c - b - 1),
                      std::stoi(line.substr(c + 1)));
  }
  return rows;
}

// Shared search behind the four lookups: a linear pass that hands each row to `match` and returns
// a copy of the first one accepted. The caller owns that copy, so changing it leaves the table as
// it was.
template <class Match>
std::optional<ISO3166Country> First(Match match) {
  for (const auto& row : ISO3166::collection())
    if (match(row)) return row;
  // A miss is an empty optional, not an error, so callers must test the result before reading it.
  return std::nullopt;
}

}  // namespace

const std::vector<ISO3166Country>& ISO3166::collection() {
  // A function-level static is built on the first call, and the language makes that safe when
  // several threads arrive together. It also lets code that runs during start-up use the table
  // without depending on the order in which globals are set up. If Build throws, the next call
  // tries again.
  static const std::vector<ISO3166Country> rows = Build();
  return rows;
}

// Codes in the table are upper case, so "US" finds a row and "us" does not. The country code that
// CountryManager keeps is lower case and has to be raised before it is looked up here.
std::optional<ISO3166Country> ISO3166::FromAlpha2(std::string_view alpha2) {
  return First([&](const ISO3166Country& c) { return c.Alpha2 == alpha2; });
}

std::optional<ISO3166Country> ISO3166::FromAlpha3(std::string_view alpha3) {
  return First([&](const ISO3166Country& c) { return c.Alpha3 == alpha3; });
}

// The whole name must be equal, in the table's own wording: "Viet Nam" is found and "Vietnam" is
// not. "Guinea" gives GN here, as longer names that contain it do not count.
std::optional<ISO3166Country> ISO3166::FromNameExact(std::string_view name) {
  return First([&](const ISO3166Country& c) { return c.Name == name; });
}

// Table order decides between several hits: "Guinea" gives Equatorial Guinea, whose row comes
// before Guinea itself. An empty `part` is found in every name and so gives the first row,
// Afghanistan. Use FromNameExact when the full name is known.
std::optional<ISO3166Country> ISO3166::FromNameContains(std::string_view part) {
  return First([&](const ISO3166Country& c) { return c.Name.find(part) != std::string::npos; });
}
