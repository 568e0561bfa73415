/*
 * Rebuilds the runners view on each call, dropping it first so a changed column list replaces the
 * old one. The LEFT JOINs keep a runner whose race or horse row is missing, with those columns
 * NULL.
 */
#include "db/schema_views.h"

#include "db/sqlite_db.h"

namespace corvane {

void CreateViews(SqlDatabase& db) {
  // Exec runs both statements of the script in one call and throws SqlError if either fails.
  db.Exec(R"sql(
DROP VIEW IF EXISTS runners;
CREATE VIEW runners AS
SELECT se.race_key, ra.xDate AS race_date, se.BabaNo AS course_code, ra.Baba AS course,
       se.Race AS race, ra.Hondai AS race_name, ra.Kyori AS distance, ra.Track AS track,
       ra.Tenki AS weather, ra.JotaiSiba AS going_turf, ra.JotaiDirt AS going_dirt,
       se.UmaNo AS horse_number, se.Wak AS bracket, se.ketto_no, se.Bamei AS horse,
       se.Sex AS sex, se.Age AS age, um.Sanchi AS birthplace, um.BirthDay AS birthday,
       se.KisiCode AS jockey_code, se.Kisi AS jockey, se.ChokCode AS trainer_code,
       se.Chok AS trainer, se.Futan AS weight_carried, se.Batai AS horse_weight,
       se.Odds AS odds, se.Ninki AS popularity, se.ChakuKakutei AS place, se.Time AS time,
       se.HaronTimeL3 AS last_3f
FROM SE AS se
LEFT JOIN RA AS ra ON ra.race_key = se.race_key
LEFT JOIN UM AS um ON um.ketto_no = se.ketto_no;
)sql");
}

}  // namespace corvane
