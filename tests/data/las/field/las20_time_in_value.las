~Version Information
 VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0
 WRAP.    NO : One line per depth step
~Well Information
 STRT.M   100.0 : start
 STOP.M   101.0 : stop
 STEP.M     0.5 : step
 NULL.  -999.25 : null value
 WELL.  ANY WELL #1 : well name
 DATE.  2020-04-10 21:47:38 : DATE
 SRVC.  ANY LOGGING : service company
~Parameter Information
 RUNT.  21:47 : run time {hh:mm}
~Curve Information
 DEPT.M : depth
 GR.API : gamma ray
~A
100.0 45.2
100.5 46.1
101.0 47.0
