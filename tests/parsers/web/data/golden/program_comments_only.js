  
// nothing
/* here */
