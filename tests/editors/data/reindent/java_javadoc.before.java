public class Doc {
/**
* Adds two numbers.
  * @param a the first
     * @return the sum
*/
public int add(int a, int b) {
/* a block
comment in a method
*/
return a + b;
}
}
