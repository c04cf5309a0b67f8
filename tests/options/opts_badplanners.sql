/* A planner list that the options dialog cannot read to its end: here the planner id is text,
   and the third planner by name has an id that is no whole number. The first two are the
   planners 5 and 3 of opts_planners.sql. */

create table planer_tip (
    planid varchar(10) not null,
    planname varchar(40)
);

insert into planer_tip (planid, planname) values ('5', 'Elektrika');
insert into planer_tip (planid, planname) values ('3', 'Limarija');
insert into planer_tip (planid, planname) values ('x', 'Mehanika');
insert into planer_tip (planid, planname) values ('1', 'Servis');
