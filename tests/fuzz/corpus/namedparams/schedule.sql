select p.naziv, v.registracija, pl.event_start, pl.event_finish, d.status, pl.refid
from planer pl left join partner p on pl.ppid=p.ppid
left join vozila v on pl.voziloid=v.voziloid
left join dokument d on pl.vrdok=d.vrdok and pl.brdok=d.brdok
where pl.event_start >= :time_start and pl.event_finish <= :time_end
and pl.planid in (5,3,1)
order by pl.event_start