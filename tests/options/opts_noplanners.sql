/* A business database without its planner table: reading the planners fails. */

create table firma (
    naziv varchar(60)
);
