/* Configuration database, registered on the server under the alias CONFIGTLN. SQL dialect 3;
   text columns without a character set hold Windows-1250 bytes.
   Built by: tools/fbserver/fbserver createdb DIR CONFIGTLN 3 config.sql */

/* The business databases the board may be pointed at: a name and its database path. */
create table ALIAS (
    IME varchar(60) not null primary key,
    STAZA varchar(255) not null
);

create table ZAPOSLENI (
    ZAPID integer not null primary key,
    NAZIV varchar(80)
);
