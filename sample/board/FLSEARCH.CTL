AREAS\UTILS Utils area
AREAS\COMMS Comms area
AREAS\GAMES Games area
