/* The planners of the options dialog's suite, in Windows-1250 like every text of the business
   database. Listed by name they come in the order 5, 3, 11, 1, 7, 12 (the bytes of "Š" sort
   after the Latin letters). Built on tools/schema/business.sql. */

insert into planer_tip (planid, planname) values (1, 'Servis');
insert into planer_tip (planid, planname) values (3, 'Limarija');
insert into planer_tip (planid, planname) values (5, 'Elektrika');
insert into planer_tip (planid, planname) values (7, 'Vulkanizer');
insert into planer_tip (planid, planname) values (11, 'Mehanika');
insert into planer_tip (planid, planname) values (12, 'Šlep služba');
