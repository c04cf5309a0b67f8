/* Business database of the workshop, as far as the board reads it. SQL dialect 1: a DATE
   column holds a date and a time of day. No character set: text columns keep the
   Windows-1250 bytes written to them. Built by: tools/fbserver/fbserver createdb DIR NAME 1 business.sql */

create table firma (
    naziv varchar(100)
);

create table partner (
    ppid integer not null primary key,
    naziv varchar(100)
);

create table vozila (
    voziloid integer not null primary key,
    registracija varchar(30)
);

/* A work order is keyed by its kind and number. */
create table dokument (
    vrdok char(4) not null,
    brdok integer not null,
    status smallint,
    primary key (vrdok, brdok)
);

create table planer_tip (
    planid integer not null primary key,
    planname varchar(60)
);

/* One booked job: customer, vehicle, work order, planned start and finish, the responsible
   employee (ZAPOSLENI.ZAPID of the configuration database) and the planner it belongs to. */
create table planer (
    id integer not null primary key,
    ppid integer,
    voziloid integer,
    vrdok char(4),
    brdok integer,
    event_start date not null,
    event_finish date not null,
    refid integer,
    planid integer
);

create index planer_event_start on planer (event_start);
