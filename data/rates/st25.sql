-- Builds the rate database st25.mdb from the state's rate file, imported beforehand into the table
-- RateFile (one row per location code, rates in percent, the columns named by the file's header).
-- A new rate file with the same columns replaces the old one without a change here.

-- ST25: one row per location code; rates as fractions (.0825). A location without a location-wide
-- rate (the rate varies by address, or is not known for the year) has Null rates.
CREATE TABLE ST25 (
    ID INTEGER PRIMARY KEY,
    LocCode TEXT(10) NOT NULL,
    TownName TEXT(255),
    County TEXT(255),
    GenMerchRate DOUBLE,
    FoodRate DOUBLE,
    GenMerchRateHigh DOUBLE,      -- inside the Metro-East Mass Transit District (Madison, St. Clair)
    FoodRateHigh DOUBLE,
    GenMerchRateJuly DOUBLE,      -- from July 1 of the year, where the rate changed then
    FoodRateJuly DOUBLE,
    EffectiveDate TEXT(10),
    RateStatus TEXT(20)           -- OK, ADDRESS_OVERRIDE or UNKNOWN
);
CREATE UNIQUE INDEX PrimaryKey ON ST25 (ID);
CREATE INDEX ST25LocCode ON ST25 (LocCode);

INSERT INTO ST25 (LocCode, TownName, County, GenMerchRate, FoodRate, GenMerchRateHigh, FoodRateHigh,
                  GenMerchRateJuly, FoodRateJuly, EffectiveDate, RateStatus)
SELECT location_code, name, county,
       round(CAST(NULLIF(general_rate, '') AS REAL) / 100, 6),
       round(CAST(NULLIF(food_rate, '') AS REAL) / 100, 6),
       round(CAST(NULLIF(general_rate_high, '') AS REAL) / 100, 6),
       round(CAST(NULLIF(food_rate_high, '') AS REAL) / 100, 6),
       round(CAST(NULLIF(rate_2021h2_general, '') AS REAL) / 100, 6),
       round(CAST(NULLIF(rate_2021h2_food, '') AS REAL) / 100, 6),
       NULLIF(effective_date, ''),
       CASE WHEN instr(status, ':') > 0 THEN substr(status, 1, instr(status, ':') - 1) ELSE status END
FROM RateFile
ORDER BY location_code;

-- TownList: the same locations for the chooser's pick list, stored in the order it shows them.
CREATE TABLE TownList (
    ID INTEGER NOT NULL,
    TownName TEXT(255),
    County TEXT(255),
    LocCode TEXT(10) NOT NULL,
    GenMerchRate DOUBLE,
    FoodRate DOUBLE
);
INSERT INTO TownList (ID, TownName, County, LocCode, GenMerchRate, FoodRate)
SELECT ID, TownName, County, LocCode, GenMerchRate, FoodRate FROM ST25 ORDER BY TownName, County, LocCode;

DROP TABLE RateFile;
VACUUM;
