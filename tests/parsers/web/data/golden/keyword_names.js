var int = 1;
class = 2;
