select a -- until :later
from t where b = :p /* :hidden
:also */ and c=:q